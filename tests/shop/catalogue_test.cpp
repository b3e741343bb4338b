#include "shop/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "player_data/synced_variables.h"

namespace shop {
namespace {

TEST(Catalogue, EveryEntryHasItsFlag) {
  ASSERT_EQ(Skins().size(), 77u);
  ASSERT_EQ(Shockwaves().size(), 16u);
  const auto& skinKeys = player_data::SkinFlagKeys();
  for (const auto& s : Skins()) {
    EXPECT_EQ(s.key, KeyOf(s.displayName));
    EXPECT_NE(std::find(skinKeys.begin(), skinKeys.end(), s.key), skinKeys.end()) << s.displayName;
    EXPECT_EQ(s.source == SkinSource::OwnedFromStart,
              player_data::SyncedSchema().Find(s.key)->defaultValue == 1)
        << s.displayName;
  }
  for (const auto& c : Shockwaves())
    EXPECT_TRUE(player_data::SyncedVariables::IsFlag(c.key)) << c.displayName;
  EXPECT_EQ(FindSkin("Sad Shark BB")->familyWord, "Sad");
  EXPECT_EQ(FindSkin("Blue Inflexible")->familyWord, "Inflexible");
  EXPECT_EQ(FindSkin("Gold Skin")->familyWord, "");
  EXPECT_EQ(FindShockwave("Lil Pink")->materialIndex, 3);
}

}  // namespace
}  // namespace shop
