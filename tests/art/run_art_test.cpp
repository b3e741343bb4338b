// The ranked run's pictures: sizes the game lays out against, clear corners, tiling, tints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/library.h"

namespace {

enum class Kind {
  Sprite,  // transparent corners
  Tile,    // repeats left to right
  Screen,  // covers the whole picture
};

struct Want {
  const char* name;
  int w, h;
  Kind kind;
};

const std::vector<Want>& RunPictures() {
  static const std::vector<Want> list = {
      {"enemy", 256, 256, Kind::Sprite},
      {"bird", 256, 256, Kind::Sprite},
      {"zubor", 256, 256, Kind::Sprite},
      {"zubor_verde", 256, 256, Kind::Sprite},
      {"asteroid", 256, 256, Kind::Sprite},
      {"asteroid_2", 256, 256, Kind::Sprite},
      {"bar", 512, 96, Kind::Tile},
      {"special_bar", 512, 96, Kind::Tile},
      {"powerup_rocket", 192, 192, Kind::Sprite},
      {"powerup_shield", 192, 192, Kind::Sprite},
      {"powerup_shockwave", 192, 192, Kind::Sprite},
      {"powerup_shockwave_rocket", 192, 192, Kind::Sprite},
      {"indicator_none", 128, 128, Kind::Sprite},
      {"indicator_rocket", 128, 128, Kind::Sprite},
      {"indicator_shield", 128, 128, Kind::Sprite},
      {"indicator_shockwave", 128, 128, Kind::Sprite},
      {"indicator_shockwave_rocket", 128, 128, Kind::Sprite},
      {"projectile", 48, 128, Kind::Sprite},
      {"rocket", 128, 256, Kind::Sprite},
      {"shield", 256, 256, Kind::Sprite},
      {"explosion", 128, 128, Kind::Sprite},
      {"spark", 64, 64, Kind::Sprite},
      {"smoke", 128, 128, Kind::Sprite},
      {"trail", 64, 256, Kind::Sprite},
      {"teleport", 256, 256, Kind::Sprite},
      {"flash", 256, 256, Kind::Screen},
      {"heart", 128, 128, Kind::Sprite},
      {"heart_empty", 128, 128, Kind::Sprite},
      {"hold_left", 256, 256, Kind::Sprite},
      {"hold_right", 256, 256, Kind::Sprite},
      {"hold_highlight", 256, 256, Kind::Sprite},
      {"near_miss_badge", 256, 256, Kind::Sprite},
      {"candy", 128, 128, Kind::Sprite},
      {"coin", 128, 128, Kind::Sprite},
      {"shockwave_spicy", 128, 128, Kind::Sprite},
      {"shockwave_full", 128, 128, Kind::Sprite},
      {"shockwave_lil", 128, 128, Kind::Sprite},
      {"shockwave_edgy", 128, 128, Kind::Sprite},
      {"score_panel", 512, 160, Kind::Sprite},
  };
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

// Mean absolute difference of two columns' premultiplied colour and alpha, in levels.
double ColumnDiff(const art::Image& im, int a, int b) {
  double sum = 0;
  for (int y = 0; y < im.height; ++y)
    for (int c = 0; c < 4; ++c) {
      const double wa = c == 3 ? 255 : Px(im, a, y)[3], wb = c == 3 ? 255 : Px(im, b, y)[3];
      sum += std::fabs(Px(im, a, y)[c] * wa - Px(im, b, y)[c] * wb) / 255;
    }
  return sum / (im.height * 4);
}

// The first solid row seen from the top (or the bottom): its leftmost and rightmost solid
// pixels. A craft's nose is one narrow point on the centre line; its tail shows engines.
struct Span {
  int x0 = -1, x1 = -1;
};
Span ExtremeRow(const art::Image& im, bool fromTop) {
  for (int i = 0; i < im.height; ++i) {
    const int y = fromTop ? i : im.height - 1 - i;
    Span s;
    for (int x = 0; x < im.width; ++x) {
      if (Px(im, x, y)[3] < 200) continue;
      if (s.x0 < 0) s.x0 = x;
      s.x1 = x;
    }
    if (s.x0 >= 0) return s;
  }
  return {};
}

TEST(ArtRun, PicturesHaveTheirSizesAndEdges) {
  for (const Want& want : RunPictures()) {
    SCOPED_TRACE(want.name);
    const art::Image& im = Picture(want.name);
    ASSERT_EQ(im.width, want.w);
    ASSERT_EQ(im.height, want.h);
    const int w = im.width - 1, h = im.height - 1;
    const int corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    switch (want.kind) {
      case Kind::Sprite:
        for (const auto& c : corners) EXPECT_EQ(Px(im, c[0], c[1])[3], 0);
        break;
      case Kind::Tile: {
        double inside = 0;
        for (int x = 1; x < im.width; ++x) inside += ColumnDiff(im, x - 1, x);
        inside /= im.width - 1;
        EXPECT_LT(ColumnDiff(im, w, 0), 2 * inside + 1) << "seam";
        // Opaque rails along both long edges hold the beam.
        EXPECT_GT(Px(im, im.width / 2, int(im.height * 0.08f))[3], 250);
        EXPECT_GT(Px(im, im.width / 2, int(im.height * 0.92f))[3], 250);
        break;
      }
      case Kind::Screen:
        for (size_t i = 0; i < im.rgba.size(); i += 4) {
          ASSERT_GT(im.rgba[i + 3], 100) << "pixel " << i / 4;
          ASSERT_EQ(im.rgba[i], 255) << "pixel " << i / 4;
        }
        // A vignette: the middle is lighter than the corners.
        EXPECT_LT(Px(im, im.width / 2, im.height / 2)[3], Px(im, 0, 0)[3]);
        break;
    }
  }
}

// Materials the game tints: no colour of their own.
TEST(ArtRun, ShockwaveMaterialsAreGreyAndDistinct) {
  const char* names[] = {"shockwave_spicy", "shockwave_full", "shockwave_lil", "shockwave_edgy"};
  std::vector<const art::Image*> ims;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const art::Image& im = Picture(name);
    ims.push_back(&im);
    for (size_t i = 0; i < im.rgba.size(); i += 4) {
      if (im.rgba[i + 3] < 8) continue;
      ASSERT_LE(std::abs(int(im.rgba[i]) - int(im.rgba[i + 1])), 2) << "pixel " << i / 4;
      ASSERT_LE(std::abs(int(im.rgba[i + 1]) - int(im.rgba[i + 2])), 2) << "pixel " << i / 4;
    }
  }
  for (size_t a = 0; a < ims.size(); ++a)
    for (size_t b = a + 1; b < ims.size(); ++b) EXPECT_NE(ims[a]->rgba, ims[b]->rgba);
}

// Pictures of one kind must be told apart at a glance.
TEST(ArtRun, RelatedPicturesDiffer) {
  const std::vector<std::vector<std::string>> groups = {
      {"powerup_rocket", "powerup_shield", "powerup_shockwave", "powerup_shockwave_rocket"},
      {"indicator_none", "indicator_rocket", "indicator_shield", "indicator_shockwave",
       "indicator_shockwave_rocket"},
      {"zubor", "zubor_verde"},
      {"asteroid", "asteroid_2"},
      {"bar", "special_bar"},
      {"heart", "heart_empty"},
      {"hold_left", "hold_right"}};
  for (const auto& group : groups)
    for (size_t a = 0; a < group.size(); ++a)
      for (size_t b = a + 1; b < group.size(); ++b) {
        SCOPED_TRACE(group[a] + " vs " + group[b]);
        const art::Image& x = Picture(group[a]);
        const art::Image& y = Picture(group[b]);
        ASSERT_EQ(x.rgba.size(), y.rgba.size());
        double diff = 0;
        for (size_t i = 0; i < x.rgba.size(); ++i)
          diff += std::abs(int(x.rgba[i]) - int(y.rgba[i]));
        EXPECT_GT(diff / double(x.rgba.size()), 3.0);
      }
  // The hold plates are mirror images: the arrow points the way the plate is for.
  const art::Image& left = Picture("hold_left");
  const art::Image& right = Picture("hold_right");
  double mirrored = 0;
  for (int y = 0; y < left.height; ++y)
    for (int x = 0; x < left.width; ++x)
      mirrored += std::abs(int(Px(left, x, y)[3]) - int(Px(right, left.width - 1 - x, y)[3]));
  EXPECT_LT(mirrored / (left.width * left.height), 2.0);
}

// The player's ship and its shots fly up, the enemy comes down: a narrow nose on the centre
// line leads the way.
TEST(ArtRun, CraftFaceTheirWay) {
  struct Case {
    const char* name;
    bool up;
    bool twinEngines;  // so the tail is no single point
  };
  for (const Case& c :
       {Case{"ship_default", true, true}, Case{"Default", true, true}, Case{"enemy", false, true},
        Case{"projectile", true, false}, Case{"rocket", true, false}}) {
    SCOPED_TRACE(c.name);
    const art::Image& im = Picture(c.name);
    const Span nose = ExtremeRow(im, c.up);
    ASSERT_GE(nose.x0, 0);
    EXPECT_LT(nose.x1 - nose.x0, 12);
    EXPECT_NEAR((nose.x0 + nose.x1 + 1) / 2.0, im.width / 2.0, 3);
    if (!c.twinEngines) continue;
    const Span tail = ExtremeRow(im, !c.up);
    const bool point = tail.x0 >= 0 && tail.x1 - tail.x0 < 12 &&
                       std::fabs((tail.x0 + tail.x1 + 1) / 2.0 - im.width / 2.0) <= 3;
    EXPECT_FALSE(point) << "a nose at both ends";
  }
}

}  // namespace
