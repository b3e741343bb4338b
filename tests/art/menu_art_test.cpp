// The menu screens' pictures: the proportions the scenes stretch them to, something drawn,
// clear corners on what floats over the scene, white glyphs for tinting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    };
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
    const double share = OpaqueShare(im);
    EXPECT_GT(share, want.kind == Kind::Page ? 0.85 : 0.08);
    if (want.kind == Kind::Page) continue;
    const int w = im.width - 1, h = im.height - 1;
    for (const auto& c : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
      EXPECT_EQ(Px(im, c.first, c.second)[3], 0);
    if (want.kind != Kind::Glyph) continue;
    for (size_t i = 0; i < im.rgba.size(); i += 4) {
      if (im.rgba[i + 3] == 0) continue;
      ASSERT_TRUE(im.rgba[i] == 255 && im.rgba[i + 1] == 255 && im.rgba[i + 2] == 255)
          << "pixel " << i / 4 << " is not white";
    }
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
