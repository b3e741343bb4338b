#pragma once
// The one list of ship skins and shockwave colours, with their prices. A display name is the
// identity of a skin or colour everywhere: its shop card's binding (the card's labels only show
// it), the equipped value in the settings store, its pictures' names and the argument of the
// ownership operations. Its ownership flag's key is the display name with the spaces removed.
#include <string>
#include <vector>

#include "engine/math.h"

namespace shop {

enum class SkinSource { Coins, RandomRoll, OwnedFromStart, CandyQuest };

struct SkinEntry {
  std::string displayName;
  std::string key;
  std::string familyWord;  // empty: the standard firing period
  SkinSource source;
  int group;              // coin group 0..11; -1 for random and special skins
  int unlockCareerLevel;  // coin groups 3..11 open at a career level; 0 = always
  int price;              // coins; 0: not sold (won, granted or collected)
};

struct ShockwaveEntry {
  std::string displayName;
  std::string key;
  int materialIndex;  // 1..4; 0 is the standard look
  engine::Color startColor;
  int price;  // coins
};

inline constexpr const char* kDefaultSkin = "Default";
inline constexpr const char* kDefaultShockwave = "DefaultShockwave";

// Families 0 to 2 are open from the start; each later one opens five career levels after the one
// before and costs more. Colours cost by style: Spicy, Full, Lil, Edgy (material 1 to 4).
inline constexpr int kCoinSkinPrices[12] = {500,  750,  1000, 1500, 2000, 2500,
                                            3000, 4000, 5000, 6000, 8000, 10000};
inline constexpr int kShockwavePrices[4] = {300, 600, 900, 1200};

// In shop order: the 48 coin skins (groups 0..11, four each), the 12 random skins, the 17 special.
const std::vector<SkinEntry>& Skins();
const std::vector<ShockwaveEntry>& Shockwaves();

// Exact comparison, case and spaces included; nullptr for any other name ("Default" included).
const SkinEntry* FindSkin(const std::string& displayName);
const ShockwaveEntry* FindShockwave(const std::string& displayName);

std::string KeyOf(const std::string& displayName);  // the name without its spaces

}  // namespace shop
