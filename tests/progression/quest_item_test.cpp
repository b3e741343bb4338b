// One quest row and the badge on their own, for what the screens never build: a row of no quest,
// a badge without its pictures.
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "progression/quest.h"
#include "support/game_fixture.h"

namespace progression {
namespace {

using player_data::SyncedVariables;

class QuestItemTest : public testsupport::GameTest {
 protected:
  engine::Text& Label(const std::string& name) { return Object(name).AddComponent<engine::Text>(); }
};

TEST_F(QuestItemTest, ARowOfNoQuestShowsNothingAndPaysNothing) {
  player_data::Settings().SetInt(player_data::keys::SlayedBirds, 10);
  auto& description = Label("DailyQuest");
  auto& reward = Label("Reward");
  auto& claim = Label("Claim");
  claim.text = "Claim";  // even a label that reads "Claim"
  engine::GameObject& rowObject = Object("Row");
  rowObject.SetActive(false);  // created when shown, as a row of a panel is
  auto& row = rowObject.AddComponent<QuestItem>();
  row.descriptionText = &description;
  row.rewardText = &reward;
  row.claimButtonText = &claim;
  rowObject.SetActive(true);
  Frames(1);
  EXPECT_EQ(row.questName, "DailyQuest");
  EXPECT_EQ(description.text, "");
  EXPECT_EQ(reward.text, "");
  const long saves = Saves();
  row.ClaimQuest();
  EXPECT_EQ(std::int64_t(SyncedVariables::CoinWallet), 0);
  EXPECT_EQ(Saves(), saves);
  EXPECT_EQ(player_data::Settings().GetInt(player_data::keys::SlayedBirds), 10);
}

TEST_F(QuestItemTest, ABadgeWithoutItsFivePicturesKeepsWhatItShows) {
  player_data::Settings().SetInt(player_data::keys::SlayedBirds, 1);
  auto& badge = Object("Badge");
  badge.SetActive(false);
  auto& image = badge.AddComponent<engine::Image>();
  image.picture = "as built";
  auto& notification = badge.AddComponent<QuestNotification>();
  notification.notification = {"one", "two", "three", "four"};
  badge.SetActive(true);
  Frames(1);
  EXPECT_EQ(image.picture, "as built");
  notification.notification.push_back("none");
  notification.RefreshImage();
  EXPECT_EQ(image.picture, "one");
}

}  // namespace
}  // namespace progression
