#pragma once
// Fills a career level with events and power-ups, and last of all the finish line. The level's
// number fixes its pace, its length and the events it draws from; the speed never builds up.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "run/run_state.h"

namespace career {

class CareerEventSpawner final : public engine::Behaviour<CareerEventSpawner> {
 public:
  float Speed = -15;  // the events' fall
  float SpawnRate = 2.3f;
  static constexpr float kLevelSpeed = -15;
  static constexpr float kFastExtra = 16;
  static constexpr int kFastEvents[] = {6, 7, 8, 12, 17, 20, 22, 26, 27};

  // One level's definition: its row of the level table (career_event_spawner.cpp).
  struct Level {
    float spawnRate;
    int maxEvents;               // spawns of the level, the finish line included
    int startEvent, finalEvent;  // events drawn from startEvent up to, not including, finalEvent
  };
  static Level Define(int level);
  // Seconds of game time from the level's start to the finish line's spawn, with no revive.
  static float FinishLineSpawnTime(int level);

  engine::RefList<engine::GameObject> Events;    // the event templates; scene
  engine::RefList<engine::GameObject> PowerUps;  // the 4 power-up templates; scene
  engine::Ref<engine::GameObject> FinishLine;    // template, scene
  // Whether template `next` may come right after `previous`; null lets every one follow but the
  // same. Scene data, with the templates (see the ranked spawner).
  bool (*MayFollow)(int previous, int next) = nullptr;
  engine::Ref<run::RunState> runState;  // the level's run state: its glide starts here
  bool ActiveSpawner = true;
  bool fastEventSpawned = false;
  float PowerUpsSpawnRate = 20;
  int counterGC = 0;
  int prevEvent = -1;
  int startEvent = 0, finalEvent = 0;
  int NoEvents = 0;
  int MaxEvents = 0;
  float Screenheight = 0, Screenwidth = 0;

  void SetLevel();
  void Spawn();
  void StartPowerUp();
  engine::Routine SpawnRoutine();
  engine::Routine SpawnPowerUp();

  void Start() override;

 private:
  void SpawnEvent();
  void SpawnFinishLine();
};

}  // namespace career
