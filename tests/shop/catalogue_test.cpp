/*
 * Checks the shop's skin and shockwave tables against a second, hand-written copy of what they
 * should hold. The first test ties each entry to the player-data flag that stores its ownership;
 * the other two walk the tables by position, so an inserted, dropped or moved entry fails just as
 * a changed field does. Each test asserts the table size before it looks at entries, which keeps
 * the indexing in the later tests within bounds. An intended change to the tables therefore has to
 * be made here too, in names, order and counts.
 */
#include "shop/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "player_data/synced_variables.h"

namespace shop {
namespace {

TEST(Catalogue, EveryEntryHasItsFlag) {
  ASSERT_EQ(Skins().size(), 77u);
  ASSERT_EQ(Shockwaves().size(), 16u);
  const auto& skinKeys = player_data::SkinFlagKeys();
  for (const auto& s : Skins()) {
    // The key is derived from the display name, so renaming a skin also changes the flag that its
    // ownership is looked up under.
    EXPECT_EQ(s.key, KeyOf(s.displayName));
    EXPECT_NE(std::find(skinKeys.begin(), skinKeys.end(), s.key), skinKeys.end()) << s.displayName;
    // The equality works both ways: a skin owned from the start needs a flag that defaults to 1,
    // and any other source needs a default other than 1.
    EXPECT_EQ(s.source == SkinSource::OwnedFromStart,
              player_data::SyncedSchema().Find(s.key)->defaultValue == 1)
        << s.displayName;
  }
  for (const auto& c : Shockwaves())
    EXPECT_TRUE(player_data::SyncedVariables::IsFlag(c.key)) << c.displayName;
  // The family word isn't tied to one position in the name: it is the first word here, the second
  // in "Blue Inflexible", and empty for "Gold Skin".
  EXPECT_EQ(FindSkin("Sad Shark BB")->familyWord, "Sad");
  EXPECT_EQ(FindSkin("Blue Inflexible")->familyWord, "Inflexible");
  EXPECT_EQ(FindSkin("Gold Skin")->familyWord, "");
  // Material indices count from 1 in style order: Lil is the third style, so its colours use 3.
  EXPECT_EQ(FindShockwave("Lil Pink")->materialIndex, 3);
}

// The whole list, in shop order, as the tables give it: a misspelt name, a swapped variant, a wrong
// family word or unlock level would change what a card shows or what the career opens.
TEST(Catalogue, TheSkinsStandInShopOrderWithTheirGroupsAndLevels) {
  struct Family {
    const char* word;
    int unlock;
    std::vector<const char*> names;
  };
  // A row's position is its group number, and four names a row put a skin at 4 * group + column:
  // "Sad Shark OB" is group 6, column 2, so index 26.
  const Family families[] = {
      {"Third", 0, {"Third Eye BB", "Third Eye BO", "Third Eye OB", "Third Eye YP"}},
      {"Etanon", 0, {"Etanon BB", "Etanon BO", "Etanon BY", "Etanon PY"}},
      {"Cometer", 0, {"Cometer BP", "Cometer BY", "Cometer OY", "Cometer PB"}},
      {"Three", 10, {"Three Eyed BY", "Three Eyed BO", "Three Eyed PB", "Three Eyed YB"}},
      {"Smileshark", 15, {"Smileshark BY", "Smileshark BO", "Smileshark BLY", "Smileshark PB"}},
      {"Fatty", 20, {"Fatty BB", "Fatty OP", "Fatty PB", "Fatty YB"}},
      {"Sad", 25, {"Sad Shark BB", "Sad Shark BO", "Sad Shark OB", "Sad Shark PY"}},
      {"Rocketer", 30, {"Rocketer BO", "Rocketer BB", "Rocketer BLO", "Rocketer YO"}},
      {"Longevive", 35, {"Longevive BB", "Longevive BLO", "Longevive BO", "Longevive YO"}},
      {"Tanubo", 40, {"Tanubo BP", "Tanubo BB", "Tanubo OY", "Tanubo YP"}},
      {"Ordax", 45, {"Ordax BO", "Ordax BY", "Ordax PB", "Ordax YB"}},
      {"Bombu", 50, {"Bombu BB", "Bombu BO", "Bombu OB", "Bombu PP"}},
  };
  // These follow the 48 family skins, at indices 48 to 59.
  const char* const prizes[] = {"Traveller Skin", "Patchery Skin",  "Onomoto Skin", "Brisolt Skin",
                                "Matte Skin",     "Guess Skin",     "Gold Skin",    "Future Skin",
                                "Faded Skin",     "Comunitat Skin", "Aprova Skin",  "Quelm Skin"};
  // The last 17 entries, indices 60 to 76, each paired with its expected family word; 48 + 12 + 17
  // gives the asserted 77.
  const std::pair<const char*, const char*> specials[] = {{"Roadster", "Roadster"},
                                                          {"Villain", "Villain"},
                                                          {"Potion", "Potion"},
                                                          {"Buggy", "Buggy"},
                                                          {"Blue Inflexible", "Inflexible"},
                                                          {"Black Inflexible", "Inflexible"},
                                                          {"Blue Badger", "Badger"},
                                                          {"Black Badger", "Badger"},
                                                          {"Blue Fishgard", "Fishgard"},
                                                          {"Black Fishgard", "Fishgard"},
                                                          {"Blue Demon", "Demon"},
                                                          {"Black Demon", "Demon"},
                                                          {"Emerald", "Emerald"},
                                                          {"Station", "Station"},
                                                          {"Sunny", "Sunny"},
                                                          {"Chicken", "Chicken"},
                                                          {"Santa", "Santa"}};
  const auto& skins = Skins();
  ASSERT_EQ(skins.size(), 77u);
  // One running index goes through all three loops, so each block must start exactly where the
  // previous one ended.
  size_t i = 0;
  for (int g = 0; g < 12; ++g)
    for (const char* name : families[g].names) {
      // Adds the shop index to any failure in this pass, since the expectations below print no
      // name of their own.
      SCOPED_TRACE(i);
      EXPECT_EQ(skins[i].displayName, name);
      EXPECT_EQ(skins[i].familyWord, families[g].word);
      EXPECT_EQ(skins[i].group, g);
      EXPECT_EQ(skins[i].unlockCareerLevel, families[g].unlock);
      EXPECT_EQ(skins[i].source, SkinSource::Coins);
      // From group 3 on, levels rise by 5 a group: 10 for group 3, 50 for group 11. The first
      // three groups are open at level 0 and don't fit the formula.
      if (g >= 3) {
        EXPECT_EQ(skins[i].unlockCareerLevel, 5 * g - 5);
      }
      ++i;
    }
  for (const char* name : prizes) {
    EXPECT_EQ(skins[i].displayName, name);
    EXPECT_EQ(skins[i].source, SkinSource::RandomRoll);
    EXPECT_EQ(skins[i].familyWord, "");
    ++i;
  }
  for (const auto& [name, word] : specials) {
    EXPECT_EQ(skins[i].displayName, name);
    EXPECT_EQ(skins[i].familyWord, word);
    // Santa is the one special that isn't owned from the start. The std::string makes this compare
    // text, where two char pointers would compare addresses.
    EXPECT_EQ(skins[i].source,
              std::string(name) == "Santa" ? SkinSource::CandyQuest : SkinSource::OwnedFromStart);
    ++i;
  }
  EXPECT_EQ(FindSkin("Smileshark BLY")->key, "SmilesharkBLY");
  EXPECT_EQ(FindSkin("Sad Shark PY")->key, "SadSharkPY");
  EXPECT_EQ(FindSkin("third eye bb"), nullptr) << "names compare exactly";
  // "Default" is no catalogue entry, so the lookup gives null and callers must be ready for that.
  EXPECT_EQ(FindSkin("Default"), nullptr);
}

TEST(Catalogue, TheColoursTakeTheirStyleAndTint) {
  const char* const styles[] = {"Spicy", "Full", "Lil", "Edgy"};
  const std::pair<const char*, engine::Color> tints[] = {
      {"Blue", engine::Color::Rgba255(50, 115, 140, 110)},
      {"Orange", engine::Color::Rgba255(242, 112, 82, 110)},
      {"Pink", engine::Color::Rgba255(242, 114, 148, 110)},
      {"Yellow", engine::Color::Rgba255(242, 194, 136, 110)}};
  const auto& colours = Shockwaves();
  ASSERT_EQ(colours.size(), 16u);
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t) {
      // Colours are grouped by style, with the four tints in the same order inside each: s = 2, t
      // = 1 is index 9, "Lil Orange", with material 3.
      const ShockwaveEntry& c = colours[size_t(s * 4 + t)];
      EXPECT_EQ(c.displayName, std::string(styles[s]) + " " + tints[t].first);
      EXPECT_EQ(c.materialIndex, s + 1);
      EXPECT_EQ(c.startColor.r, tints[t].second.r) << c.displayName;
      EXPECT_EQ(c.startColor.g, tints[t].second.g) << c.displayName;
      EXPECT_EQ(c.startColor.b, tints[t].second.b) << c.displayName;
      EXPECT_EQ(c.startColor.a, tints[t].second.a) << c.displayName;
    }
  EXPECT_EQ(FindShockwave("DefaultShockwave"), nullptr);
}

}  // namespace
}  // namespace shop
