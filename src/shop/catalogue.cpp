/*
 * Builds the skin and shockwave lists from small tables and answers lookups by display name. Each
 * list is made on the first call that needs it and then stays unchanged, so every caller reads the
 * same entries. Names are put together from table words, and KeyOf derives the ownership key from
 * the finished name, which keeps the two in agreement. Changing a word in a table therefore
 * changes the name, the key and what the lookups accept.
 */
#include "shop/catalogue.h"

#include <algorithm>

namespace shop {
namespace {

std::vector<SkinEntry> BuildSkins() {
  std::vector<SkinEntry> out;
  struct Family {
    const char* word;
    const char* base;  // display name before the colour code
    std::vector<const char*> codes;
    int unlock;
  };
  // Row order matters: a row's position becomes its group number and picks its price, so moving a
  // row changes both. The table may not outgrow the twelve entries of kCoinSkinPrices.
  const Family families[] = {
      {"Third", "Third Eye", {"BB", "BO", "OB", "YP"}, 0},
      {"Etanon", "Etanon", {"BB", "BO", "BY", "PY"}, 0},
      {"Cometer", "Cometer", {"BP", "BY", "OY", "PB"}, 0},
      {"Three", "Three Eyed", {"BY", "BO", "PB", "YB"}, 10},
      {"Smileshark", "Smileshark", {"BY", "BO", "BLY", "PB"}, 15},
      {"Fatty", "Fatty", {"BB", "OP", "PB", "YB"}, 20},
      {"Sad", "Sad Shark", {"BB", "BO", "OB", "PY"}, 25},
      {"Rocketer", "Rocketer", {"BO", "BB", "BLO", "YO"}, 30},
      {"Longevive", "Longevive", {"BB", "BLO", "BO", "YO"}, 35},
      {"Tanubo", "Tanubo", {"BP", "BB", "OY", "YP"}, 40},
      {"Ordax", "Ordax", {"BO", "BY", "PB", "YB"}, 45},
      {"Bombu", "Bombu", {"BB", "BO", "OB", "PP"}, 50},
  };
  int group = 0;
  for (const Family& f : families) {
    for (const char* code : f.codes) {
      // The first row with code BB gives the name "Third Eye BB", the key "ThirdEyeBB", the family
      // word "Third", group 0 and a price of 500.
      const std::string name = std::string(f.base) + " " + code;
      out.push_back(
          {name, KeyOf(name), f.word, SkinSource::Coins, group, f.unlock, kCoinSkinPrices[group]});
    }
    ++group;
  }
  for (const char* word : {"Traveller", "Patchery", "Onomoto", "Brisolt", "Matte", "Guess", "Gold",
                           "Future", "Faded", "Comunitat", "Aprova", "Quelm"}) {
    const std::string name = std::string(word) + " Skin";
    out.push_back({name, KeyOf(name), "", SkinSource::RandomRoll, -1, 0, 0});
  }
  struct Special {
    const char* name;
    const char* family;
  };
  const Special specials[] = {
      {"Roadster", "Roadster"},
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
  };
  for (const Special& s : specials)
    out.push_back({s.name, KeyOf(s.name), s.family, SkinSource::OwnedFromStart, -1, 0, 0});
  // Santa stays out of the table above because it is earned through the candy quest, not owned
  // from the start.
  out.push_back({"Santa", "Santa", "Santa", SkinSource::CandyQuest, -1, 0, 0});
  return out;
}

std::vector<ShockwaveEntry> BuildShockwaves() {
  std::vector<ShockwaveEntry> out;
  struct Tint {
    const char* word;
    int r, g, b;
  };
  const Tint tints[] = {{"Blue", 50, 115, 140},
                        {"Orange", 242, 112, 82},
                        {"Pink", 242, 114, 148},
                        {"Yellow", 242, 194, 136}};
  // Counts from 1 because 0 means the standard look, hence the minus one when it indexes the
  // prices. "Full Pink" gets material 2 and costs 600.
  int material = 1;
  for (const char* style : {"Spicy", "Full", "Lil", "Edgy"}) {
    for (const Tint& t : tints) {
      const std::string name = std::string(style) + " " + t.word;
      out.push_back({name, KeyOf(name), material, engine::Color::Rgba255(t.r, t.g, t.b, 110),
                     kShockwavePrices[material - 1]});
    }
    ++material;
  }
  return out;
}

}  // namespace

std::string KeyOf(const std::string& displayName) {
  std::string key = displayName;
  // remove shifts the kept characters forward and erase cuts off the leftover tail. Only the space
  // character goes; case and other characters stay.
  key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
  return key;
}

const std::vector<SkinEntry>& Skins() {
  // Built once and never changed afterwards, so the pointers FindSkin hands out stay valid until
  // the program's statics are destroyed.
  static const std::vector<SkinEntry> skins = BuildSkins();
  return skins;
}

const std::vector<ShockwaveEntry>& Shockwaves() {
  static const std::vector<ShockwaveEntry> shockwaves = BuildShockwaves();
  return shockwaves;
}

// Walks the list in shop order and returns a pointer into it, which the caller must not delete.
const SkinEntry* FindSkin(const std::string& displayName) {
  for (const SkinEntry& s : Skins())
    if (s.displayName == displayName) return &s;
  return nullptr;
}

const ShockwaveEntry* FindShockwave(const std::string& displayName) {
  for (const ShockwaveEntry& s : Shockwaves())
    if (s.displayName == displayName) return &s;
  return nullptr;
}

}  // namespace shop
