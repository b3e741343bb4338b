#pragma once
// A built-in pilot for demos, soak runs and benchmarks: it steers the ship from the obstacles it
// can see, skips every revive offer (it never watches a video), takes the result screen's pay-out
// (skips the skin offer, opens the free crate, claims the coins), buys the cheapest thing it can
// afford in the shop between runs and starts the next run. While the ranked run is locked it plays
// the career: the first open level, the free claim, then the next level (or the same again after a
// failed one). It uses no random
// numbers, so with the same seed two runs play alike.
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/world.h"

namespace scenes {

struct AutopilotStats {
  int runs = 0;                 // runs started
  int bestScore = 0;            // of the runs that ended, as the save keeps it
  int cutOffScore = 0;          // the run in progress when play stopped: never saved
  std::int64_t totalScore = 0;  // over every run, the one in progress included
  std::int64_t eventsSpawned = 0;
  std::int64_t coinsBanked = 0;  // coins that reached the wallet (claims, crates, quests)
  std::int64_t coinsSpent = 0;   // coins the shop took
  int buys = 0;
  int levelsCompleted = 0;  // career levels
  int careerLevel = 0;      // the career reached, as last seen
};

class Autopilot final : public engine::Behaviour<Autopilot> {
 public:
  static inline AutopilotStats stats;
  static inline std::int64_t walletSeen = 0;
  static inline std::int64_t mergedSeen = 0;  // coins merges had brought at the last tally
  // Counts what reached the wallet since the last tally into `stats.coinsBanked`.
  static void TallyWallet();
  // The pilot is flying in `world`: what it sees is not a person's first sight of anything.
  static bool Flying(engine::World& world) { return world.FindObjectOfType<Autopilot>(); }

  void Awake() override;
  void Update() override;

 private:
  template <class Mover, class Ship>
  void Steer();
  // One step of the result screen's pay-out, a moment after the last; false once the play
  // button is all that is left.
  bool TakePayout();
  int ChooseLane(float shipX, float glide) const;
  void PlayRanked();
  void PlayCareer();
  void LeaveCareerResult();
  // The career while ranked is locked; after that a ranked run and a career level by turns.
  void StartNextRun();
  std::string scene_;
  int lastPrevEvent_ = -1;
  bool runCounted_ = false;
  int runScore_ = 0;     // the run in progress, as far as counted
  double runStart_ = 0;  // game time when it began
  double sceneTime_ = 0;
  double lastAct_ = 0;  // scene time of the last pay-out step
  bool lastWasRanked_ = false;
  int lane_ = 1;
  bool shopped_ = false;  // since the last run began
  bool resultHandled_ = false;
  double resultSeen_ = -1;
  // The level being played: a retry or the next level is a new one in a scene of the same name.
  const engine::Component* level_ = nullptr;
  engine::AliveWatch levelWatch_;
};

// Adds the pilot to the world: one object that survives scene changes.
void StartAutopilot(engine::World& world);

}  // namespace scenes
