#pragma once
// Rules of a run as it is played, which tests of single components cannot see: an event scores
// once, a near-miss strip pays once, a remover takes nothing still in view, the objects stay few,
// every coin of the run has a payer. When checks are on (`--check`, every test, soak runs) the game
// reports each breach as one log line with the frame, the seed and the objects involved; the
// program then exits non-zero. When they are off every call returns at once.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/component.h"
#include "engine/object.h"

namespace run {

// Where paid coins go: the run's pending coins, straight into the wallet (a crate), or from the
// run's pending coins into the wallet (the claim).
enum class CoinsTo { Run, Wallet, WalletFromRun };

class PlayChecks {
 public:
  // More live objects than this in a run means something is never removed: a busy late run with
  // the rocket power-up holds about a fifth of it.
  static constexpr size_t kMaxLiveObjects = 4000;

  static void Enable(bool on);
  static bool Enabled() { return enabled_; }
  static int Breaches() { return breaches_; }
  // Forgets what was seen and the breach count (a new test, a new program).
  static void Reset();

  // ---- calls from the game, at the moments the rules speak of ----
  // A run begins: its coins start from 0, and what it scores and pays is counted afresh.
  static void RunStarted();
  // The same, for a run that starts with `carried` coins the checks counted in an earlier one
  // (a career level keeps the run coins of the level before).
  static void RunStarted(int carried);
  static void Scored(const engine::GameObject& eventRoot);
  static void NearMissLeft(const engine::GameObject& strip);
  // Coins paid, and what paid them (null where nothing is left to name, as a near miss).
  static void CoinsPaid(int amount, const engine::GameObject* source, CoinsTo to = CoinsTo::Run);
  // The result screen opens: from here on the wallet may grow only by the coins paid into it.
  static void PayoutStarted(const engine::World& world);
  // A level's result panel paid `amount` into the wallet for `earned` level coins: once per
  // panel, and the coins earned or twice them.
  static void LevelCoinsClaimed(int amount, int earned, const engine::GameObject& panel);
  // A remover is about to take `root` and everything under it.
  static void Removing(const engine::GameObject& root);
  // After each frame of a run.
  static void FrameEnded(engine::World& world);

 private:
  static void Breach(engine::World& world, const std::string& what);
  // Seen once already: objects by id (ids are never reused within a world).
  static bool SeenBefore(std::unordered_map<unsigned long, int>& seen, const engine::GameObject& o);

  static inline bool enabled_ = false;
  static inline int breaches_ = 0;
  static inline std::unordered_map<unsigned long, int> scored_;
  static inline std::unordered_map<unsigned long, int> nearMisses_;
  static inline std::unordered_map<unsigned long, int> payers_;
  static inline std::int64_t coinsPaid_ = 0;
  static inline bool watchingWallet_ = false;
  static inline std::int64_t walletBase_ = 0;  // the balance when the result screen opened
  static inline std::int64_t walletPaid_ = 0;
  static inline bool overObjectBound_ = false;
};

// Calls PlayChecks::FrameEnded after every frame of the scene it sits in.
class PlayCheckMonitor final : public engine::Behaviour<PlayCheckMonitor> {
 public:
  bool watchWallet = false;  // on the result screen, where coins reach the wallet
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace run
