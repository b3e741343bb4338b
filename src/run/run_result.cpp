/*
 * Finds the world's RunResult, creating it on demand only through TheRunResult.
 */
#include "run/run_result.h"

namespace run {

RunResult& TheRunResult(engine::World& world) {
  if (RunResult* result = world.FindObjectOfType<RunResult>()) return *result;
  engine::GameObject& o = world.CreateObject("RunResult");
  // Keeps the pending coins when the next scene loads.
  world.DontDestroyOnLoad(o);
  return o.AddComponent<RunResult>();
}

const RunResult* FindRunResult(const engine::World& world) {
  return world.FindObjectOfType<RunResult>();
}

}  // namespace run
