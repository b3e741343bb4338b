/*
 * Checks the game services component: a single instance that lasts as long as the world,
 * achievements and scores passed on to the platform, and ownership of skins and colours kept as
 * synced flags. Tests of the first two attach the component to an object and read what the
 * fixture's platform service recorded. Ownership goes through static functions and needs no
 * component.
 */
#include "services/game_services.h"

#include "player_data/synced_variables.h"
#include "services/build_settings.h"
#include "support/game_fixture.h"

namespace services {
namespace {

class GameServicesTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (auto& a : Achievements()) a.unlocked = false;  // the catalogue is shared by the process
  }
  // When an instance already exists the new component destroys itself, so the returned reference
  // must then be ignored.
  GameServices& Create(const std::string& name = "GameServices") {
    auto& g = Object(name).AddComponent<GameServices>();
    Frames(1);
    return g;
  }
};

TEST_F(GameServicesTest, OneInstanceSurvivesSceneChangesAndASecondDestroysItself) {
  GameServices& first = Create();
  EXPECT_EQ(GameServices::instance, &first);
  world_->RegisterScene("Next", [](engine::Scene& s) { s.Create("Other"); });
  world_->LoadScene("Next");
  Frames(2);
  ASSERT_NE(world_->Find("GameServices"), nullptr);
  EXPECT_EQ(GameServices::instance, &first);

  Create("Second");
  Frames(1);
  EXPECT_EQ(world_->Find("Second"), nullptr);
  EXPECT_EQ(GameServices::instance, &first);
  world_.reset();
  // The pointer is static, so it has to be cleared with the world or the next test would find a
  // dead instance.
  EXPECT_EQ(GameServices::instance, nullptr);
}

TEST_F(GameServicesTest, UnlocksByTheGamesNamesOnlyWhatIsNotKnownAsUnlocked) {
  // The platform already reports the achievement behind "Rank3" as unlocked, so of the five
  // requests below just "Rank1" and "EasterEgg" go through, in that order.
  gameServices_.achievements = {{settings::kAchievementDefenderRank, true}};
  GameServices& g = Create();
  g.UnlockAchievement("Rank3");   // known as unlocked after sign-in
  g.UnlockAchievement("Rank11");  // no such achievement
  g.UnlockAchievement("rank1");   // names compare exactly
  g.UnlockAchievement("Rank1");
  g.UnlockAchievement("EasterEgg");
  EXPECT_EQ(gameServices_.unlocks, (std::vector<std::string>{settings::kAchievementCarrierRank,
                                                             settings::kAchievementEasterEgg}));
  // Once the platform reports the unlock, it is not asked again.
  gameServices_.achievements.push_back({settings::kAchievementCarrierRank, true});
  g.UnlockAchievement("Rank1");
  EXPECT_EQ(gameServices_.unlocks.size(), 2u);
}

TEST_F(GameServicesTest, CatalogueOfAchievementsAndTheLeaderboard) {
  ASSERT_EQ(Achievements().size(), 11u);
  // The list counts from 0, so "Rank10" sits at index 9.
  EXPECT_EQ(Achievements()[9].askedFor, "Rank10");
  EXPECT_EQ(Achievements()[9].internalId, "SupremeDiety");
  ASSERT_EQ(Leaderboards().size(), 1u);
  EXPECT_EQ(Leaderboards()[0].internalId, "HighScores");
  GameServices& g = Create();
  g.SubmitScoreToLeaderboard(812);
  ASSERT_EQ(gameServices_.scores.size(), 1u);
  EXPECT_EQ(gameServices_.scores[0].first, settings::kLeaderboardHighScores);
  EXPECT_EQ(gameServices_.scores[0].second, 812);
}

TEST_F(GameServicesTest, OwnershipByDisplayName) {
  struct Case {
    const char* name;
    bool skin;
    const char* key;  // nullptr: not in the catalogue, nothing changes, nothing is saved
  };
  // In these rows the key is the display name without its spaces: "Sad Shark PY" is stored as
  // "SadSharkPY".
  const Case cases[] = {
      {"Brisolt Skin", true, "BrisoltSkin"},
      {"Sad Shark PY", true, "SadSharkPY"},
      {"Smileshark BLY", true, "SmilesharkBLY"},
      {"Santa", true, "Santa"},
      {"Default", true, nullptr},
      {"third eye bb", true, nullptr},
      {"ThirdEyeBB", true, nullptr},
      {"Spicy Blue", false, "SpicyBlue"},
      {"Edgy Yellow", false, "EdgyYellow"},
      {"DefaultShockwave", false, nullptr},
      {"Spicy Blue", true, nullptr},     // a colour is not a skin
      {"Brisolt Skin", false, nullptr},  // nor a skin a colour
  };
  // Rows share one store and their order matters. By the time "Spicy Blue" is tried as a skin, its
  // flag was set as a colour; the answer is still 0, so the kind is checked and not just the flag.
  for (const Case& c : cases) {
    // The save count runs on from row to row, so each row measures from its own starting value.
    const long saves = Saves();
    const int before =
        c.skin ? GameServices::GetSpaceShip(c.name) : GameServices::GetShockwave(c.name);
    if (c.skin)
      GameServices::SetSpaceShip(c.name);
    else
      GameServices::SetShockwave(c.name);
    const int after =
        c.skin ? GameServices::GetSpaceShip(c.name) : GameServices::GetShockwave(c.name);
    if (c.key) {
      EXPECT_EQ(before, 0) << c.name;
      EXPECT_EQ(after, 1) << c.name;
      EXPECT_EQ(player_data::SyncedVariables::GetFlag(c.key), 1) << c.name;
      EXPECT_EQ(Saves(), saves + 1) << c.name << ": saved once";
    } else {
      EXPECT_EQ(after, 0) << c.name;
      EXPECT_EQ(Saves(), saves) << c.name << ": nothing saved";
    }
  }
  EXPECT_EQ(GameServices::GetSpaceShip("Roadster"), 1) << "owned from the start";
}

}  // namespace
}  // namespace services
