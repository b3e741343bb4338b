#pragma once
// Fills the ranked run with events and power-ups, and speeds it up.
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "run/run_state.h"

namespace run {

class EventSpawner final : public engine::Behaviour<EventSpawner> {
 public:
  float Speed = -14;  // the events' fall, growing with the speed-ups
  float SpawnRate = 1.8f;
  // The fast events fall 15 units per second faster than the others.
  static constexpr int kFastEvents[] = {6, 7, 8, 12, 17, 20, 22, 26, 27};

  engine::RefList<engine::GameObject> Events;    // the 30 event templates; scene
  engine::RefList<engine::GameObject> PowerUps;  // the 4 power-up templates; scene
  // Whether template `next` may come right after `previous`; null lets every one follow. Spawned
  // 1.8 s apart, a fast or a short pattern can reach the ship while a tall one is still passing,
  // and some such pairs leave no way through. Scene data, with the templates.
  bool (*MayFollow)(int previous, int next) = nullptr;
  engine::Ref<RunState> runState;  // the run's: its glide speeds up with the events
  RunState& state() { return ReachRunState(runState, *this); }
  int startEventCounter = 0;
  int eventcounter = 9;
  int scorecheck = 0;
  bool IncreaseStarted = false;
  bool fastEventSpawned = false;
  float PowerUpsSpawnRate = 20;
  bool ActiveSpawner = true;
  int counterGC = 0;
  int prevEvent = -1;
  float Screenheight = 0, Screenwidth = 0;

  void Spawn();
  void StartPowerUp();
  void StartIncreaseSpeed();
  engine::Routine SpawnRoutine();
  engine::Routine SpawnPowerUp();
  engine::Routine IncreaseToStandardSpeed();
  engine::Routine IncreaseSpeed();

  void Start() override;

 private:
  // One cycle of the spawn routine: window growth, pick, spawn.
  void SpawnCycle();
  // Called every 25 spawns; a hook only (see the .cpp).
  void CollectReleasedMemory();
};

}  // namespace run
