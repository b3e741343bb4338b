#pragma once
// Shared test scaffolding: a World on the null backend stepped with fixed frame lengths, and a
// component that writes every call it receives into a shared log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/null/null_backend.h"
#include "engine/world.h"

namespace enginetest {

using Log = std::vector<std::string>;

// Logs "<object name>.<call>" for each hook; `hook` runs after the entry is written, so a test can
// react to a particular call (destroy something on overlap, start a routine on Start, ...).
class Recorder : public engine::Behaviour<Recorder> {
 public:
  using Hook = std::function<void(Recorder&, std::string_view call, engine::GameObject* other)>;
  explicit Recorder(Log& log, Hook h = {}) : hook(std::move(h)), log_(&log) {}

  Hook hook;

  void Note(std::string_view call, engine::GameObject* other = nullptr) {
    std::string entry = gameObject().name + "." + std::string(call);
    if (other) entry += ":" + other->tag();
    log_->push_back(entry);
    if (hook) hook(*this, call, other);
  }
  void Ping() { Note("Invoke"); }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnTriggerEnter(engine::GameObject& other) override { Note("TriggerEnter", &other); }
  void OnTriggerExit(engine::GameObject& other) override { Note("TriggerExit", &other); }
  void OnCollisionEnter(engine::GameObject& other) override { Note("CollisionEnter", &other); }

 private:
  Log* log_;
};

// A component with a plain value, for copy and lookup tests.
class Value : public engine::Behaviour<Value> {
 public:
  explicit Value(int v = 0) : value(v) {}
  int value;
};

inline int Count(const Log& log, std::string_view entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// The entries whose call (the part after the object name) is one of `calls`.
inline Log Only(const Log& log, std::initializer_list<std::string_view> calls) {
  Log out;
  for (const auto& e : log) {
    const std::string_view call = std::string_view(e).substr(e.find('.') + 1);
    for (std::string_view c : calls)
      if (call == c || call.starts_with(std::string(c) + ":")) {
        out.push_back(e);
        break;
      }
  }
  return out;
}

// The entries of one object.
inline Log Of(const Log& log, std::string_view name) {
  Log out;
  for (const auto& e : log)
    if (std::string_view(e).substr(0, e.find('.')) == name) out.push_back(e);
  return out;
}

// Entries for every-frame and every-step calls, which most tests filter out.
inline Log WithoutTicks(const Log& log) {
  Log out;
  for (const auto& e : log) {
    const std::string_view call = std::string_view(e).substr(e.find('.') + 1);
    if (call != "Update" && call != "LateUpdate" && call != "FixedUpdate") out.push_back(e);
  }
  return out;
}

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    world.SetRenderPort(&render);
    world.Audio().SetPort(&audio);
  }

  // Frames of a fixed real length; input edges injected before a call are seen by its first frame.
  void StepFrames(int n, double dt = 1.0 / 64) {
    for (int i = 0; i < n; ++i) {
      world.Step(dt);
      world.Input().BeginFrame();
    }
  }

  engine::GameObject& Make(std::string name, engine::GameObject* parent = nullptr) {
    return world.CreateObject(std::move(name), parent);
  }
  Recorder& Record(engine::GameObject& o, Recorder::Hook hook = {}) {
    return o.AddComponent<Recorder>(log, std::move(hook));
  }

  // Declared before the world so that they outlive its teardown calls.
  Log log;
  backend::null::NullRender render;
  backend::null::NullAudio audio;
  engine::World world{7};
};

}  // namespace enginetest
