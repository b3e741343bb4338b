#include "run/event_spawner.h"

#include <algorithm>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "run/run_result.h"
#include "run/spaceship.h"

namespace run {

namespace {

bool IsFastEvent(int index) {
  return std::find(std::begin(EventSpawner::kFastEvents), std::end(EventSpawner::kFastEvents),
                   index) != std::end(EventSpawner::kFastEvents);
}

void SendDown(engine::GameObject& copy, engine::Vec2 velocity) {
  if (auto* body = copy.GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
}

}  // namespace

void EventSpawner::Start() {
  ActiveSpawner = true;
  // Without a camera the events keep the 18 x 36 layout they were built for.
  const engine::Camera* camera = world().MainCamera();
  Screenheight = camera ? 2 * camera->orthographicSize : 36;
  fastEventSpawned = false;
  prevEvent = -1;
  const engine::ScreenInfo& screen = world().Screen();
  Screenwidth = screen.height > 0 ? Screenheight * screen.width / screen.height : Screenheight / 2;
  RunState& run = state();
  run.speed = run.StandardSpeed;
  run.speed += ship_rules::EquippedShockwaveBonus();
  counterGC = 0;
  run.increaseSpeedPoints = 0;
  PowerUpsSpawnRate = 20;
  IncreaseStarted = false;
  startEventCounter = 0;
  scorecheck = 0;
  eventcounter = 9;
  Speed = -14;
  SpawnRate = 1.8f;
  StartRoutine(IncreaseToStandardSpeed());
  Spawn();
}

void EventSpawner::Spawn() {
  StartRoutine(SpawnRoutine());
  Invoke(&EventSpawner::StartPowerUp, 15);
}

void EventSpawner::StartPowerUp() { StartRoutine(SpawnPowerUp()); }

void EventSpawner::StartIncreaseSpeed() { StartRoutine(IncreaseSpeed()); }

void EventSpawner::SpawnCycle() {
  const int score = TheRunResult(world()).score;
  // One growth per cycle at most: a jump over several bands counts once.
  if (score != 0 && score / 20 > scorecheck && eventcounter <= 28) {
    if (eventcounter == 24) startEventCounter = 3;
    eventcounter += 5;
    scorecheck = score / 20;
  }
  if (eventcounter > 28) {
    eventcounter = 30;
    if (!IncreaseStarted) {
      IncreaseStarted = true;
      StartIncreaseSpeed();
    }
  }

  int index = Rng().Range(startEventCounter, eventcounter);
  // Drawn again until it differs from the last one and may follow it, as long as the window
  // holds such an index at all.
  auto fits = [&](int i) {
    return i != prevEvent && (!MayFollow || prevEvent < 0 || MayFollow(prevEvent, i));
  };
  bool anyFits = false;
  for (int i = startEventCounter; i < eventcounter && !anyFits; ++i) anyFits = fits(i);
  if (anyFits)
    while (!fits(index)) index = Rng().Range(startEventCounter, eventcounter);
  prevEvent = index;

  if (IsFastEvent(index)) {
    Speed -= 15;
    fastEventSpawned = true;
  }
  // A scene with fewer templates than the window reaches spawns nothing for the missing ones.
  engine::GameObject* event =
      index >= 0 && index < static_cast<int>(Events.size()) ? Events[index] : nullptr;
  if (event) {
    event->transform.localScale = {Screenwidth / 18, Screenheight / 36,
                                   event->transform.localScale.z};
    engine::GameObject& copy = world().Instantiate(*event, {0, gameObject().Position().y, 0});
    SendDown(copy, {0, Speed});
  }
  if (fastEventSpawned) {
    Speed += 15;
    fastEventSpawned = false;
  }

  if (++counterGC >= 25) {
    CollectReleasedMemory();
    counterGC = 0;
  }
}

void EventSpawner::CollectReleasedMemory() {
  // Nothing to force: objects are freed when their destruction takes effect at the end of the
  // frame, and there is no collector. The count is kept so that a pooled or arena allocator can
  // hook a trim in here.
}

engine::Routine EventSpawner::SpawnRoutine() {
  while (true) {
    if (ActiveSpawner) SpawnCycle();
    co_await engine::Wait(SpawnRate);
  }
}

engine::Routine EventSpawner::SpawnPowerUp() {
  while (true) {
    if (ActiveSpawner && !PowerUps.empty()) {
      engine::GameObject* powerUp = PowerUps[Rng().Range(0, static_cast<int>(PowerUps.size()))];
      const float x = -5.f + 5.f * Rng().Range(0, 3);
      if (powerUp)
        SendDown(world().Instantiate(*powerUp, {x, gameObject().Position().y, 0}), {0, -20});
    }
    co_await engine::Wait(PowerUpsSpawnRate);
  }
}

// Both speed-ups count in real time, so they go on while the game is paused or slowed.
engine::Routine EventSpawner::IncreaseToStandardSpeed() {
  while (true) {
    if (ActiveSpawner && Speed > -22) {
      Speed -= 1;
      state().speed += 0.3f;
      state().increaseSpeedPoints += 0.3f;
    }
    co_await engine::WaitReal(9);
  }
}

engine::Routine EventSpawner::IncreaseSpeed() {
  while (true) {
    if (ActiveSpawner && Speed > -40) {
      Speed -= 0.3f;
      if (state().speed < 90) {
        state().speed += 0.7f;
        state().increaseSpeedPoints += 0.7f;
      }
    }
    co_await engine::WaitReal(8);
  }
}

}  // namespace run
