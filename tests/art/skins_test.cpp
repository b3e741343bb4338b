// Ship skins by display name: every one drawn from above and below, families sharing a shape.
#include "art/skins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "art/color.h"
#include "art/library.h"

namespace {

// The names as the shop shows them, written out independently of the art table.
std::vector<std::string> ShopNames() {
  std::vector<std::string> out = {"Default"};
  const std::map<std::string, std::vector<std::string>> families = {
      {"Third Eye", {"BB", "BO", "OB", "YP"}},   {"Etanon", {"BB", "BO", "BY", "PY"}},
      {"Cometer", {"BP", "BY", "OY", "PB"}},     {"Three Eyed", {"BY", "BO", "PB", "YB"}},
      {"Smileshark", {"BY", "BO", "BLY", "PB"}}, {"Fatty", {"BB", "OP", "PB", "YB"}},
      {"Sad Shark", {"BB", "BO", "OB", "PY"}},   {"Rocketer", {"BO", "BB", "BLO", "YO"}},
      {"Longevive", {"BB", "BLO", "BO", "YO"}},  {"Tanubo", {"BP", "BB", "OY", "YP"}},
      {"Ordax", {"BO", "BY", "PB", "YB"}},       {"Bombu", {"BB", "BO", "OB", "PP"}}};
  for (const auto& [family, codes] : families)
    for (const std::string& code : codes) out.push_back(family + " " + code);
  for (const char* word : {"Traveller", "Patchery", "Onomoto", "Brisolt", "Matte", "Guess", "Gold",
                           "Future", "Faded", "Comunitat", "Aprova", "Quelm"})
    out.push_back(std::string(word) + " Skin");
  for (const char* name :
       {"Roadster", "Villain", "Potion", "Buggy", "Blue Inflexible", "Black Inflexible",
        "Blue Badger", "Black Badger", "Blue Fishgard", "Black Fishgard", "Blue Demon",
        "Black Demon", "Emerald", "Station", "Sunny", "Chicken", "Santa"})
    out.push_back(name);
  return out;
}

const art::Image& Picture(const std::string& name) {
  const art::Image* im = art::FindPicture(name);
  if (!im) ADD_FAILURE() << "no picture " << name;
  static const art::Image empty;
  return im ? *im : empty;
}

// Share of the union of two silhouettes that both cover (alpha over half): 1 for equal masks.
double MaskOverlap(const art::Image& a, const art::Image& b) {
  if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 0;
  size_t both = 0, either = 0;
  for (size_t i = 3; i < a.rgba.size(); i += 4) {
    const bool x = a.rgba[i] > 127, y = b.rgba[i] > 127;
    both += x && y;
    either += x || y;
  }
  return either ? double(both) / double(either) : 1;
}

// Mean absolute difference of premultiplied colour, in levels per channel.
double ColourDistance(const art::Image& a, const art::Image& b) {
  if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      sum +=
          std::fabs(double(a.rgba[i + c]) * a.rgba[i + 3] - double(b.rgba[i + c]) * b.rgba[i + 3]) /
          255;
  return sum / double(a.rgba.size() / 4 * 3);
}

double MeanLuminance(const art::Image& im) {
  double sum = 0, weight = 0;
  for (size_t i = 0; i < im.rgba.size(); i += 4) {
    const double a = im.rgba[i + 3] / 255.0;
    sum += a * (0.3 * im.rgba[i] + 0.59 * im.rgba[i + 1] + 0.11 * im.rgba[i + 2]);
    weight += a;
  }
  return weight > 0 ? sum / weight : 0;
}

TEST(ArtSkins, EveryShopSkinHasATopAndAnUndersidePicture) {
  const std::vector<std::string> want = ShopNames();
  ASSERT_EQ(want.size(), 78u);
  std::set<std::string> have;
  for (const art::ShipSkin& s : art::ShipSkins()) EXPECT_TRUE(have.insert(s.name).second) << s.name;
  EXPECT_EQ(art::ShipSkins().size(), want.size());
  EXPECT_EQ(art::ShipSkins().front().name, "Default");
  const auto pictures = art::PictureNames();
  const std::set<std::string> listed(pictures.begin(), pictures.end());
  for (const std::string& name : want) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(have.count(name));
    EXPECT_NE(art::FindShipSkin(name), nullptr);
    for (const std::string& picture : {name, name + " underside"}) {
      EXPECT_TRUE(listed.count(picture)) << picture;
      const art::Image& im = Picture(picture);
      EXPECT_EQ(im.width, 256);
      EXPECT_EQ(im.height, 256);
      if (im.rgba.empty()) continue;
      EXPECT_EQ(im.rgba[3], 0) << "corner";
      EXPECT_EQ(im.rgba[im.rgba.size() - 1], 0) << "corner";
    }
  }
  EXPECT_EQ(art::FindShipSkin("No Such Skin"), nullptr);
}

// One silhouette per family, whatever the colours; different families look different.
TEST(ArtSkins, FamiliesShareASilhouetteAndDifferFromEachOther) {
  std::map<std::string, const art::ShipSkin*> first;
  for (const art::ShipSkin& s : art::ShipSkins()) {
    auto [it, inserted] = first.emplace(s.family, &s);
    if (inserted) continue;
    SCOPED_TRACE(s.name + " vs " + it->second->name);
    EXPECT_GT(MaskOverlap(Picture(s.name), Picture(it->second->name)), 0.99);
    EXPECT_GT(ColourDistance(Picture(s.name), Picture(it->second->name)), 1.5);
  }
  EXPECT_GE(first.size(), 12u + 12u + 13u);
  for (auto a = first.begin(); a != first.end(); ++a)
    for (auto b = std::next(a); b != first.end(); ++b) {
      SCOPED_TRACE(a->first + " vs " + b->first);
      EXPECT_LT(MaskOverlap(Picture(a->second->name), Picture(b->second->name)), 0.95);
    }
}

TEST(ArtSkins, AllShipPicturesArePairwiseDistinct) {
  const auto& skins = art::ShipSkins();
  for (size_t a = 0; a < skins.size(); ++a)
    for (size_t b = a + 1; b < skins.size(); ++b) {
      SCOPED_TRACE(skins[a].name + " vs " + skins[b].name);
      EXPECT_GT(ColourDistance(Picture(skins[a].name), Picture(skins[b].name)), 1.5);
    }
}

// From below: the same outline, in shadow, and not just a copy of the top.
TEST(ArtSkins, UndersidesMatchTheTopOutlineAndAreDarker) {
  for (const art::ShipSkin& s : art::ShipSkins()) {
    SCOPED_TRACE(s.name);
    const art::Image& top = Picture(s.name);
    const art::Image& below = Picture(s.name + " underside");
    EXPECT_GT(MaskOverlap(top, below), 0.97);
    EXPECT_LT(MeanLuminance(below), MeanLuminance(top) - 10);
  }
}

// The colour codes: the hull takes the first letter's colour.
TEST(ArtSkins, CodesColourTheHull) {
  struct Case {
    const char* name;
    art::Color hull;
  };
  const art::Color blue = art::Color::Hex(0x2F74FF), black = art::Color::Hex(0x18191D),
                   orange = art::Color::Hex(0xA82A08), yellow = art::Color::Hex(0xFFF6A0),
                   pink = art::Color::Hex(0xFF66B3);
  for (const Case& c :
       {Case{"Third Eye BO", blue}, Case{"Third Eye OB", orange}, Case{"Third Eye YP", yellow},
        Case{"Smileshark BLY", black}, Case{"Rocketer BLO", black}, Case{"Etanon PY", pink}}) {
    SCOPED_TRACE(c.name);
    const art::ShipSkin* s = art::FindShipSkin(c.name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->design.primary, c.hull);
  }
  // Two-colour codes put the second colour on the wings; one colour twice stays one hue.
  const art::ShipSkin* bo = art::FindShipSkin("Etanon BO");
  const art::ShipSkin* bb = art::FindShipSkin("Etanon BB");
  ASSERT_NE(bo, nullptr);
  ASSERT_NE(bb, nullptr);
  EXPECT_EQ(bo->design.secondary, orange);
  EXPECT_NE(bb->design.secondary, orange);
  EXPECT_GT(bb->design.secondary.b, bb->design.secondary.r);
}

}  // namespace

namespace {

// Shade keeps a colour's hue and much of its strength where scaling the channels greys it:
// a yellow belly is gold, not olive; a pink one rose, not mauve; a dark one darker still.
TEST(ArtSkins, ShadeKeepsHueAndStrength) {
  struct Case {
    const char* what;
    std::uint32_t rgb;
  };
  for (const Case& c : {Case{"yellow", 0xFFF05C}, Case{"pink", 0xFF66B3}, Case{"orange", 0xE2560A},
                        Case{"blue", 0x2F74FF}, Case{"white", 0xF5F3EE}, Case{"black", 0x17141C}}) {
    SCOPED_TRACE(c.what);
    const art::Color top = art::Color::Hex(c.rgb);
    const art::Lch was = art::ToLch(top), shaded = art::ToLch(art::Shade(top, 0.5f));
    const art::Lch scaled = art::ToLch(top.Darker(0.5f));
    EXPECT_LT(shaded.l, was.l * 0.85f);
    EXPECT_GT(shaded.l, scaled.l);  // less deep than halving, so the colour still reads
    if (was.c < 0.05f) continue;    // greys have no hue to keep
    float turn = std::fabs(shaded.h - was.h);
    turn = std::min(turn, 1 - turn);
    EXPECT_LT(turn, 0.04f);  // under 15 degrees
    EXPECT_GT(shaded.c, scaled.c);
  }
}

}  // namespace

namespace {

// Mean CIELAB difference over the ships' area of two pictures on the shop's dark card, as seen
// with full colour vision or with deuteranopia (Machado et al. 2009), the commonest red-green
// colour blindness.
double SeenDifference(const art::Image& x, const art::Image& y, bool deutan) {
  auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double card[3] = {linear(0x1C / 255.0), linear(0x22 / 255.0), linear(0x3A / 255.0)};
  auto lab = [&](const art::Image& im, std::size_t i, double out[3]) {
    const double a = im.rgba[i * 4 + 3] / 255.0;
    double c[3];
    for (int k = 0; k < 3; ++k)
      c[k] = linear(im.rgba[i * 4 + std::size_t(k)] / 255.0) * a + card[k] * (1 - a);
    double r = c[0], g = c[1], b = c[2];
    if (deutan) {
      r = std::clamp(0.367322 * c[0] + 0.860646 * c[1] - 0.227968 * c[2], 0.0, 1.0);
      g = std::clamp(0.280085 * c[0] + 0.672501 * c[1] + 0.047413 * c[2], 0.0, 1.0);
      b = std::clamp(-0.011820 * c[0] + 0.042940 * c[1] + 0.968881 * c[2], 0.0, 1.0);
    }
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    out[0] = 116 * fy - 16, out[1] = 500 * (fx - fy), out[2] = 200 * (fy - fz);
  };
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < x.rgba.size() / 4 && i < y.rgba.size() / 4; ++i) {
    if (x.rgba[i * 4 + 3] < 26 && y.rgba[i * 4 + 3] < 26) continue;
    double p[3], q[3];
    lab(x, i, p), lab(y, i, q);
    sum += std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
    ++n;
  }
  return n ? sum / double(n) : 0;
}

// The variants of one family share a shape, so their colours alone tell them apart: clearly
// (20 in full colour), and still plainly to red-green colour blind eyes (12), from above and
// from below.
TEST(ArtSkins, VariantsOfAFamilyStayApartToEveryEyeFromAboveAndBelow) {
  const auto& skins = art::ShipSkins();
  for (const char* view : {"", " underside"}) {
    for (std::size_t a = 0; a < skins.size(); ++a) {
      for (std::size_t b = a + 1; b < skins.size(); ++b) {
        if (skins[a].family != skins[b].family) continue;
        SCOPED_TRACE(skins[a].name + " / " + skins[b].name + view);
        const art::Image& x = Picture(skins[a].name + view);
        const art::Image& y = Picture(skins[b].name + view);
        EXPECT_GE(SeenDifference(x, y, false), 20);
        EXPECT_GE(SeenDifference(x, y, true), 12);
      }
    }
  }
}

// Below, the Chicken still shows its beak and crest (and a wattle), not a plain pod: the red
// and the orange of the top are there.
TEST(ArtSkins, TheChickenShowsItsBeakAndCrestFromBelow) {
  auto count = [](const art::Image& im, auto near) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < im.rgba.size(); i += 4)
      n += im.rgba[i + 3] > 200 && near(im.rgba[i], im.rgba[i + 1], im.rgba[i + 2]);
    return n;
  };
  auto red = [](int r, int g, int b) { return r > 90 && r > 2 * g && r > 2 * b; };
  auto beak = [](int r, int g, int b) { return r > 150 && g > 70 && g < r - 40 && b < 60; };
  const art::Image& below = Picture("Chicken underside");
  const art::Image& plain = Picture("Station underside");
  EXPECT_GT(count(below, red), 150) << "the crest";
  EXPECT_GT(count(below, beak), 80) << "the beak";
  EXPECT_LT(count(plain, red), 20) << "a ship without one shows none";
}

}  // namespace

namespace {

// The random roll's skins that shared nearly one outline now each have their own.
TEST(ArtSkins, FormerTwinsHaveOutlinesOfTheirOwn) {
  const std::pair<const char*, const char*> pairs[] = {{"Matte Skin", "Quelm Skin"},
                                                       {"Guess Skin", "Aprova Skin"}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(std::string(a) + " vs " + b);
    EXPECT_LT(MaskOverlap(Picture(a), Picture(b)), 0.75);
  }
}

}  // namespace
