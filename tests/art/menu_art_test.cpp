// The menu screens' pictures: the proportions the scenes stretch them to, something drawn,
// clear corners on what floats over the scene, white glyphs for tinting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "art/library.h"

namespace {

enum class Kind {
  Glyph,   // white on transparent, tinted by the scene
  Sprite,  // coloured, transparent corners
  Page,    // an opaque panel filling most of the picture
};

struct Want {
  std::string name;
  float w, h;  // the size the scene draws it at: only the proportions matter
  Kind kind;
};

// The size each rank's badge is drawn at, rank 0 (unranked) to 10.
constexpr float kBadgeSizes[][2] = {{165, 425}, {165, 425}, {176, 397}, {276, 420},
                                    {275, 398}, {531, 477}, {708, 478}, {558, 558},
                                    {577, 577}, {534, 534}, {500, 500}};

const std::vector<Want>& MenuPictures() {
  static const std::vector<Want> list = [] {
    std::vector<Want> out = {
        {"sound_icon_on", 110, 110, Kind::Glyph},
        {"sound_icon_off", 110, 110, Kind::Glyph},
        {"sound_button_on", 200, 200, Kind::Sprite},
        {"sound_button_off", 200, 200, Kind::Sprite},
        {"check_mark", 100, 100, Kind::Glyph},
        {"ranked_button_open", 700, 230, Kind::Sprite},
        {"ranked_button_locked", 700, 230, Kind::Sprite},
        {"easter_egg", 300, 360, Kind::Sprite},
        {"help_page_move", 900, 1100, Kind::Page},
        {"help_page_shoot", 900, 1100, Kind::Page},
        {"help_page_powerups", 900, 1100, Kind::Page},
    };
    for (int rank = 0; rank < int(std::size(kBadgeSizes)); ++rank)
      out.push_back({"rank_badge_" + std::to_string(rank), kBadgeSizes[rank][0],
                     kBadgeSizes[rank][1], Kind::Sprite});
    for (const char* icon : {"settings", "share", "home", "info", "like", "camera", "channel",
                             "star", "lock", "trophy", "close", "back", "next"})
      out.push_back({std::string("icon_") + icon, 128, 128, Kind::Glyph});
    return out;
  }();
  return list;
}

const art::Image& Picture(const std::string& name) {
  const art::Image* im = art::FindPicture(name);
  if (!im) ADD_FAILURE() << "no picture " << name;
  static const art::Image empty;
  return im ? *im : empty;
}

const std::uint8_t* Px(const art::Image& im, int x, int y) {
  return &im.rgba[(size_t(y) * size_t(im.width) + size_t(x)) * 4];
}

double OpaqueShare(const art::Image& im) {
  size_t solid = 0;
  for (size_t i = 3; i < im.rgba.size(); i += 4) solid += im.rgba[i] > 128;
  return double(solid) / double(std::max<size_t>(1, im.rgba.size() / 4));
}

// Mean HSV saturation of the solid pixels.
double MeanSaturation(const art::Image& im) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = 0; i < im.rgba.size(); i += 4) {
    if (im.rgba[i + 3] <= 128) continue;
    const int hi = std::max({im.rgba[i], im.rgba[i + 1], im.rgba[i + 2]});
    const int lo = std::min({im.rgba[i], im.rgba[i + 1], im.rgba[i + 2]});
    sum += hi > 0 ? double(hi - lo) / hi : 0;
    ++n;
  }
  return n ? sum / double(n) : 0;
}

TEST(ArtMenu, PicturesHaveTheirProportionsAndContent) {
  for (const Want& want : MenuPictures()) {
    SCOPED_TRACE(want.name);
    const art::Image& im = Picture(want.name);
    ASSERT_GT(im.width, 0);
    EXPECT_LE(std::max(im.width, im.height), want.kind == Kind::Page ? 1100 : 512);
    EXPECT_NEAR(double(im.width) / im.height / (want.w / want.h), 1.0, 0.02);
    EXPECT_GT(OpaqueShare(im), want.kind == Kind::Page ? 0.85 : 0.08);
    // Rounded: even the pages' panels leave their corners clear.
    const int w = im.width - 1, h = im.height - 1;
    for (const auto& c : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
      EXPECT_EQ(Px(im, c.first, c.second)[3], 0);
    if (want.kind == Kind::Page) {
      // A dark blue panel, solid behind the diagram.
      const std::uint8_t* p = Px(im, im.width / 20, im.height / 2);
      EXPECT_EQ(p[3], 255);
      EXPECT_GT(p[2], p[0] + 20);
      EXPECT_LT(p[0] + p[1] + p[2], 3 * 128);
    }
    if (want.kind != Kind::Glyph) continue;
    for (size_t i = 0; i < im.rgba.size(); i += 4) {
      if (im.rgba[i + 3] == 0) continue;
      ASSERT_TRUE(im.rgba[i] == 255 && im.rgba[i + 1] == 255 && im.rgba[i + 2] == 255)
          << "pixel " << i / 4 << " is not white";
    }
  }
}

// Every rank has its own badge, and the unranked one is the plain grey one.
TEST(ArtMenu, RankBadgesAreDistinctAndColoured) {
  std::vector<const art::Image*> badges;
  for (int rank = 0; rank < int(std::size(kBadgeSizes)); ++rank)
    badges.push_back(&Picture("rank_badge_" + std::to_string(rank)));
  for (size_t a = 0; a < badges.size(); ++a)
    for (size_t b = a + 1; b < badges.size(); ++b) {
      SCOPED_TRACE("ranks " + std::to_string(a) + " and " + std::to_string(b));
      const bool sameSize =
          badges[a]->width == badges[b]->width && badges[a]->height == badges[b]->height;
      EXPECT_FALSE(sameSize && badges[a]->rgba == badges[b]->rgba);
    }
  for (size_t rank = 1; rank < badges.size(); ++rank) {
    SCOPED_TRACE("rank " + std::to_string(rank));
    EXPECT_GT(MeanSaturation(*badges[rank]), 1.3 * MeanSaturation(*badges[0]));
  }
}

// Screens place a badge by its rectangle, with its name under it: every badge's metal reaches
// down to the picture's foot, so none floats over its name.
TEST(ArtMenu, EveryRankBadgeStandsOnItsFoot) {
  for (int rank = 0; rank < int(std::size(kBadgeSizes)); ++rank) {
    SCOPED_TRACE("rank " + std::to_string(rank));
    const art::Image& im = Picture("rank_badge_" + std::to_string(rank));
    int lowest = -1;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x)
        if (im.rgba[(size_t(y) * im.width + x) * 4 + 3] > 128) lowest = y;
    ASSERT_GE(lowest, 0);
    EXPECT_GE(lowest, im.height * 88 / 100)
        << "lowest metal at row " << lowest << " of " << im.height;
  }
}

TEST(ArtMenu, LockedRankedButtonIsTheOpenOneGreyedOut) {
  const art::Image& open = Picture("ranked_button_open");
  const art::Image& locked = Picture("ranked_button_locked");
  ASSERT_EQ(open.width, locked.width);
  ASSERT_EQ(open.height, locked.height);
  EXPECT_NE(open.rgba, locked.rgba);
  EXPECT_LT(MeanSaturation(locked), MeanSaturation(open) * 0.5);
}

}  // namespace
