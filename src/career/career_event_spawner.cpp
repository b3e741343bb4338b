#include "career/career_event_spawner.h"

#include <algorithm>
#include <iterator>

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

// The career's levels, one row each: seconds between spawns, spawns in the level (the finish line
// included: a level lasts about 45 s), and the events drawn from, start up to but not including
// final. The pace quickens by a hundredth of a second a level, from 2.29 s to 1.8 s (a few rows
// carry the float that the first tuning's sum gave); the window slides up through the first 21
// levels and then widens back to every event.
constexpr CareerEventSpawner::Level kCareerLevels[] = {
    {2.29f, 19, 0, 9},         // 1
    {2.28f, 19, 1, 10},        // 2
    {2.27f, 19, 2, 11},        // 3
    {2.26f, 19, 3, 12},        // 4
    {2.25f, 20, 4, 13},        // 5
    {2.24f, 20, 5, 14},        // 6
    {2.23f, 20, 6, 15},        // 7
    {2.22f, 20, 7, 16},        // 8
    {2.21f, 20, 8, 17},        // 9
    {2.2f, 20, 9, 18},         // 10
    {2.19f, 20, 10, 19},       // 11
    {2.18f, 20, 11, 20},       // 12
    {2.17f, 20, 12, 21},       // 13
    {2.1599998f, 20, 13, 22},  // 14
    {2.1499999f, 20, 14, 23},  // 15
    {2.1399999f, 21, 15, 24},  // 16
    {2.1299999f, 21, 16, 25},  // 17
    {2.12f, 21, 17, 26},       // 18
    {2.11f, 21, 18, 27},       // 19
    {2.1f, 21, 19, 28},        // 20
    {2.09f, 21, 20, 29},       // 21
    {2.08f, 21, 20, 30},       // 22
    {2.07f, 21, 19, 30},       // 23
    {2.06f, 21, 18, 30},       // 24
    {2.05f, 21, 17, 30},       // 25
    {2.04f, 22, 16, 30},       // 26
    {2.03f, 22, 15, 30},       // 27
    {2.02f, 22, 14, 30},       // 28
    {2.01f, 22, 13, 30},       // 29
    {2.0f, 22, 12, 30},        // 30
    {1.99f, 22, 11, 30},       // 31
    {1.98f, 22, 10, 30},       // 32
    {1.97f, 22, 9, 30},        // 33
    {1.9599999f, 22, 8, 30},   // 34
    {1.9499999f, 23, 7, 30},   // 35
    {1.9399999f, 23, 6, 30},   // 36
    {1.93f, 23, 5, 30},        // 37
    {1.92f, 23, 4, 30},        // 38
    {1.91f, 23, 3, 30},        // 39
    {1.9f, 23, 2, 30},         // 40
    {1.89f, 23, 1, 30},        // 41
    {1.88f, 23, 0, 30},        // 42
    {1.87f, 24, 0, 30},        // 43
    {1.8599999f, 24, 0, 30},   // 44
    {1.8499999f, 24, 0, 30},   // 45
    {1.8399999f, 24, 0, 30},   // 46
    {1.8299999f, 24, 0, 30},   // 47
    {1.8199999f, 24, 0, 30},   // 48
    {1.81f, 24, 0, 30},        // 49
    {1.8f, 25, 0, 30},         // 50
};
static_assert(std::size(kCareerLevels) == LevelSetter::kLevels);

}  // namespace

CareerEventSpawner::Level CareerEventSpawner::Define(int level) {
  return kCareerLevels[static_cast<size_t>(std::clamp(level, 1, LevelSetter::kLevels) - 1)];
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
  run::RunState& run = run::ReachRunState(runState, *this);
  run.speed = run.StandardSpeed;
  run.speed += run::ship_rules::EquippedShockwaveBonus();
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
