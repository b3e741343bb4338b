// Ship skins by display name: every one drawn from above and below, families sharing a shape.
#include "art/skins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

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
  const art::Color blue = art::Color::Hex(0x2F74FF), black = art::Color::Hex(0x2A2D38),
                   orange = art::Color::Hex(0xFF8A24), yellow = art::Color::Hex(0xFFD23A),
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
