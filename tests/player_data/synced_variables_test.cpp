/*
 * Checks the synced variables the way game components use them: as static members that read and
 * write like plain values, backed by a store the fixture opens. Writes stay in memory until Save,
 * and OpenStores plays the part of a restart by loading from the folder again. The last three
 * tests follow SaveAndReSave, which saves at once and saves again through the component's ReSave a
 * second of game time later.
 */
#include "player_data/synced_variables.h"

#include <filesystem>

#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "support/game_fixture.h"

#include <fstream>

namespace player_data {
namespace {

using SyncedVariablesTest = testsupport::GameTest;

TEST_F(SyncedVariablesTest, AFreshInstallReadsEveryDefault) {
  using S = SyncedVariables;
  EXPECT_EQ(S::highScore, 0);
  EXPECT_EQ(S::level, 0);
  EXPECT_FALSE(S::facebookLikePage);
  for (SyncedFloat* f : {&S::rocketPowerupTime, &S::shieldPowerupTime, &S::shockwavePowerupTime,
                         &S::shockwaveRocketPowerupTime})
    EXPECT_EQ(float(*f), 5.0f) << f->key();
  EXPECT_EQ(S::BirdsToSlay, 1);
  EXPECT_EQ(S::EnemiesToSlay, 5);
  EXPECT_EQ(S::PowerupsToGet, 1);
  EXPECT_EQ(S::ScoreToGet, 100);
  EXPECT_EQ(S::ScoreQuestLevel + S::EnemyQuestLevel + S::EloLevel + S::DefaultSkinCounter, 0);
  EXPECT_EQ(std::int64_t(S::CoinWallet), 0);
  EXPECT_EQ(float(S::WinRate), 3.0f);
  EXPECT_FALSE(S::InstagramFollowVar || S::YoutubeSubscribeVar || S::GoogleRateUs || S::EasterEgg);
  EXPECT_EQ(S::CareerLevel + S::MovementPreference + S::ChristmasQuest, 0);

  ASSERT_EQ(SkinFlagKeys().size(), 77u);
  ASSERT_EQ(ShockwaveFlagKeys().size(), 16u);
  ASSERT_EQ(SpecialSkinKeys().size(), 16u);
  // The special skins are among the 77 skin keys. All 16 of them read 1, so a total of 16 leaves
  // no room for an ordinary skin that is owned from the start.
  int owned = 0;
  for (const auto& key : SkinFlagKeys()) owned += S::GetFlag(key);
  for (const auto& key : SpecialSkinKeys()) EXPECT_EQ(S::GetFlag(key), 1) << key;
  for (const auto& key : ShockwaveFlagKeys()) EXPECT_EQ(S::GetFlag(key), 0) << key;
  EXPECT_EQ(owned, 16) << "only the special skins are owned from the start";
  EXPECT_EQ(S::GetFlag("Santa"), 0);
  EXPECT_EQ(Settings().GetString(keys::SelectedSpaceship), "")
      << "a new device has nothing equipped";
}

TEST_F(SyncedVariablesTest, TheCoinBalanceNeverGoesBelowZero) {
  SyncedVariables::CoinWallet = -5;
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 0);
  SyncedVariables::CoinWallet += 30;
  SyncedVariables::CoinWallet -= 50;
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 0);
  // 30 - 50 is held at 0 and the missing 20 are not remembered: adding 7 gives 7, not -13.
  SyncedVariables::CoinWallet += 7;
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 7);
}

TEST_F(SyncedVariablesTest, WritesStayInMemoryUntilSavedAndThenSurviveARestart) {
  SyncedVariables::highScore = 812;
  SyncedVariables::CoinWallet = 1234;
  SyncedVariables::EasterEgg = true;
  EXPECT_TRUE(SyncedVariables::SetFlag("GoldSkin", 1));
  EXPECT_FALSE(SyncedVariables::SetFlag("highScore", 1))
      << "only ownership flags go through SetFlag";
  EXPECT_TRUE(synced_->changedSinceUpload());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "synced.json")) << "a write alone touches no storage";
  SyncedVariables::Save();
  ASSERT_TRUE(std::filesystem::exists(dir_ / "synced.json"));

  // Opens the stores anew, so the values below come from the file and not from memory.
  OpenStores();
  EXPECT_EQ(SyncedVariables::highScore, 812);
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 1234);
  EXPECT_TRUE(SyncedVariables::EasterEgg);
  EXPECT_EQ(SyncedVariables::GetFlag("GoldSkin"), 1);
}

TEST_F(SyncedVariablesTest, ADamagedSaveFallsBackToTheLastGoodCopy) {
  SyncedVariables::CoinWallet = 500;
  SyncedVariables::Save();
  SyncedVariables::CoinWallet = 600;
  // After this save the backup must hold 600 as well. A backup that lagged one save behind would
  // bring back 500 below.
  SyncedVariables::Save();
  { std::ofstream(dir_ / "synced.json") << "{\"format\": 1, \"device\": \"x\", \"values\": {"; }
  OpenStores();
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 600);
  bool keptAside = false;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    keptAside |= e.path().filename().string().rfind("synced.json.bad-", 0) == 0;
  EXPECT_TRUE(keptAside);
}

// A writer of synced variables, as every such component is.
class Writer final : public engine::Behaviour<Writer> {
 public:
  // Changes a variable first and saves second, so the immediate save already contains the new
  // level.
  void Change() {
    SyncedVariables::level += 1;
    SaveAndReSave(*this);
  }
  // SaveAndReSave is handed the component and calls this for the later save.
  void ReSave() { SyncedVariables::Save(); }
};

TEST_F(SyncedVariablesTest, TheSavePatternSavesNowAndOnceMoreASecondLater) {
  auto& w = Object("Writer").AddComponent<Writer>();
  Frames(1);
  // Saves are counted from here, so whatever was saved earlier does not matter.
  const long before = Saves();
  w.Change();
  EXPECT_EQ(Saves(), before + 1);
  // At 60 frames a second, 59 frames stop just short of the second save and 2 more pass it. The
  // 120 after that show that it does not repeat.
  Frames(59);
  EXPECT_EQ(Saves(), before + 1);
  Frames(2);
  EXPECT_EQ(Saves(), before + 2);
  Frames(120);
  EXPECT_EQ(Saves(), before + 2);
}

TEST_F(SyncedVariablesTest, AWriterDestroyedHalfASecondLaterHasSavedOnce) {
  auto& o = Object("Writer");
  auto& w = o.AddComponent<Writer>();
  Frames(1);
  const long before = Saves();
  w.Change();
  Frames(30);
  // Half a second in, the second save is still pending. It goes away with the object, and the 90
  // frames that follow would have been enough for it to run.
  world_->Destroy(o);
  Frames(90);
  EXPECT_EQ(Saves(), before + 1);
}

TEST_F(SyncedVariablesTest, ReSaveWaitsInGameTime) {
  auto& w = Object("Writer").AddComponent<Writer>();
  Frames(1);
  world_->Time().timeScale = 0.5;
  const long before = Saves();
  w.Change();
  Frames(90);  // 1.5 s real, 0.75 s of game time
  EXPECT_EQ(Saves(), before + 1);
  // 130 frames in all are about 2.17 s real and 1.08 s of game time, just past the one second
  // ReSave waits for.
  Frames(40);
  EXPECT_EQ(Saves(), before + 2);
}

}  // namespace
}  // namespace player_data
