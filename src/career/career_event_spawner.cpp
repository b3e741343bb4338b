/*
 * Paces a career level by dropping copies of scene templates at a fixed interval. Start resets the
 * counters, takes the selected level's numbers from Define and schedules Spawn, which starts the
 * event routine and, 15 seconds later, the power-up routine. The event routine counts spawns in
 * NoEvents: events up to MaxEvents - 1, then one finish line, then nothing more. Clearing
 * ActiveSpawner pauses both routines without losing the count, since they keep waiting and testing
 * it.
 */
#include "career/career_event_spawner.h"

#include <algorithm>

#include "career/career_move.h"
#include "career/career_space_ship.h"
#include "career/level_setter.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"

namespace career {
namespace {

bool IsFastEvent(int index) {
  return std::find(std::begin(CareerEventSpawner::kFastEvents),
                   std::end(CareerEventSpawner::kFastEvents),
                   index) != std::end(CareerEventSpawner::kFastEvents);
}

void SendDown(engine::GameObject& copy, engine::Vec2 velocity) {
  if (auto* body = copy.GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
}

}  // namespace

CareerEventSpawner::Level CareerEventSpawner::Define(int level) {
  Level d{};
  d.spawnRate = 2.3f + float(level) * -0.01f;
  // Truncated: level 1 has a rate of 2.29, and 45 / 2.29 = 19.65 gives 19 spawns.
  d.maxEvents = int(45.f / d.spawnRate);
  if (level <= 21) {
    d.startEvent = level - 1;
    d.finalEvent = level + 8;
  } else {
    // From level 22 the end stays at 30 while the start slides back: 20 at level 22, 1 at level
    // 41, 0 after that.
    d.finalEvent = 30;
    d.startEvent = level <= 41 ? 42 - level : 0;
  }
  return d;
}

float CareerEventSpawner::FinishLineSpawnTime(int level) {
  const Level d = Define(level);
  // The first spawn comes after 1 second and the line is spawn number maxEvents, so level 1 needs
  // 1 + 18 * 2.29 = 42.22 seconds.
  return 1 + float(d.maxEvents - 1) * d.spawnRate;
}

void CareerEventSpawner::SetLevel() {
  const Level d = Define(LevelSetter::SelectedLevel);
  SpawnRate = d.spawnRate;
  startEvent = d.startEvent;
  finalEvent = d.finalEvent;
}

void CareerEventSpawner::Start() {
  ActiveSpawner = true;
  // Without a camera the events keep the 18 x 36 layout they were built for.
  const engine::Camera* camera = world().MainCamera();
  Screenheight = camera ? 2 * camera->orthographicSize : 36;
  const engine::ScreenInfo& screen = world().Screen();
  Screenwidth = screen.height > 0 ? Screenheight * screen.width / screen.height : Screenheight / 2;
  startEvent = finalEvent = NoEvents = MaxEvents = 0;
  fastEventSpawned = false;
  prevEvent = -1;
  PowerUpsSpawnRate = 20;
  SpawnRate = 2.3f;
  SetLevel();
  CareerMove::speed = CareerMove::StandardSpeed;
  CareerSpaceShip::UpdateMovementSpeed();
  counterGC = 0;
  Speed = kLevelSpeed;
  MaxEvents = Define(LevelSetter::SelectedLevel).maxEvents;
  Invoke(&CareerEventSpawner::Spawn, 1);
}

void CareerEventSpawner::Spawn() {
  if (gameObject().activeInHierarchy()) StartRoutine(SpawnRoutine());
  Invoke(&CareerEventSpawner::StartPowerUp, 15);
}

void CareerEventSpawner::StartPowerUp() {
  if (gameObject().activeInHierarchy()) StartRoutine(SpawnPowerUp());
}

void CareerEventSpawner::SpawnEvent() {
  // Counted even when the template turns out to be missing, so the finish line still comes on
  // time.
  ++NoEvents;
  int index = Rng().Range(startEvent, finalEvent);
  auto fits = [&](int i) {
    return i != prevEvent && (!MayFollow || prevEvent < 0 || MayFollow(prevEvent, i));
  };
  // Drawn again until it fits, as long as the window holds one that does.
  bool anyFits = false;
  for (int i = startEvent; i < finalEvent && !anyFits; ++i) anyFits = fits(i);
  if (anyFits)
    while (!fits(index)) index = Rng().Range(startEvent, finalEvent);
  prevEvent = index;
  if (IsFastEvent(index)) {
    // -15 becomes -31 for this one event. Speed is static, so it is put back below before the next
    // spawn uses it.
    Speed -= kFastExtra;
    fastEventSpawned = true;
  }
  engine::GameObject* event =
      index >= 0 && index < static_cast<int>(Events.size()) ? Events[size_t(index)] : nullptr;
  if (event) {
    // Set on the template itself before it is copied. The scale is assigned, not multiplied, so
    // drawing the same template again does not compound it.
    event->transform.localScale = {Screenwidth / 18, Screenheight / 36,
                                   event->transform.localScale.z};
    SendDown(world().Instantiate(*event, {0, gameObject().Position().y, 0}), {0, Speed});
  }
  if (fastEventSpawned) {
    Speed += kFastExtra;
    fastEventSpawned = false;
  }
  // Objects are freed when their destruction takes effect; there is no collector to ask.
  if (++counterGC >= 25) counterGC = 0;
}

void CareerEventSpawner::SpawnFinishLine() {
  ++NoEvents;
  if (FinishLine)
    SendDown(world().Instantiate(*FinishLine, {0, gameObject().Position().y, 5}), {0, Speed});
}

engine::Routine CareerEventSpawner::SpawnRoutine() {
  while (true) {
    if (ActiveSpawner) {
      if (NoEvents < MaxEvents - 1)
        SpawnEvent();
      else if (NoEvents < MaxEvents)
        SpawnFinishLine();
    }
    co_await engine::Wait(SpawnRate);
  }
}

engine::Routine CareerEventSpawner::SpawnPowerUp() {
  while (true) {
    if (ActiveSpawner && !PowerUps.empty()) {
      engine::GameObject* powerUp =
          PowerUps[size_t(Rng().Range(0, static_cast<int>(PowerUps.size())))];
      // Range leaves out its upper bound, so x is -5, 0 or 5.
      const float x = -5.f + 5.f * float(Rng().Range(0, 3));
      if (powerUp)
        SendDown(world().Instantiate(*powerUp, {x, gameObject().Position().y, 0}), {0, -20});
    }
    co_await engine::Wait(PowerUpsSpawnRate);
  }
}

}  // namespace career
