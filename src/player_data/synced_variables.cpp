/*
 * Builds the schema of the synced variables and routes every property's reads and writes to one
 * store. The schema is assembled once, on first use, from a table of plain variables plus the skin
 * and shockwave key lists, which also decide what counts as an ownership flag. Reads go through
 * Loaded, which loads the store when needed; writes go to the store's Set, which holds a value to
 * the schema's limits. Changes reach device storage through Save, so a caller saves after its
 * writes.
 */
#include "player_data/synced_variables.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/log.h"
#include "platform/services.h"
#include "platform/synced_store.h"

namespace player_data {
namespace {

using platform::MergePolicy;
using platform::VariableDef;
using platform::VariableType;

// Declared ahead because BuildDefs needs it before its definition below.
bool IsFlagKey(const std::string& key);

// The order of the passes matters: the blanket minimum of 0 comes before the table of ranges,
// which raises some minimums again (BirdsToSlay to 1). Swapped, the blanket pass would reset those
// to 0.
std::vector<VariableDef> BuildDefs() {
  using T = VariableType;
  using P = MergePolicy;
  // Highest suits progress that only grows, so merging an older copy cannot take it back. Latest
  // is for values that may also fall, such as EloLevel and WinRate, where the larger number is not
  // the truer one.
  std::vector<VariableDef> defs = {
      {"highScore", T::Int, P::Highest, 0},
      {"level", T::Int, P::Highest, 0},
      {"facebookLikePage", T::Bool, P::Highest, 0},
      {"rocketPowerupTime", T::Float, P::Highest, 5.0},
      {"shieldPowerupTime", T::Float, P::Highest, 5.0},
      {"shockwavePowerupTime", T::Float, P::Highest, 5.0},
      {"shockwaveRocketPowerupTime", T::Float, P::Highest, 5.0},
      {"BirdsToSlay", T::Int, P::Highest, 1},
      {"EnemiesToSlay", T::Int, P::Highest, 5},
      {"PowerupsToGet", T::Int, P::Highest, 1},
      {"ScoreToGet", T::Int, P::Highest, 100},
      {"ScoreQuestLevel", T::Int, P::Highest, 0},
      {"EnemyQuestLevel", T::Int, P::Highest, 0},
      {"EloLevel", T::Int, P::Latest, 0},
      {"DefaultSkinCounter", T::Int, P::Highest, 0},
      {"CoinWallet", T::Currency, P::Ledger, 0},
      {"WinRate", T::Float, P::Latest, 3.0},
      {"InstagramFollowVar", T::Bool, P::Highest, 0},
      {"YoutubeSubscribeVar", T::Bool, P::Highest, 0},
      {"GoogleRateUs", T::Bool, P::Highest, 0},
      {"CareerLevel", T::Int, P::Highest, 0},
      {"EasterEgg", T::Bool, P::Highest, 0},
      {"MovementPreference", T::Int, P::Latest, 0},
      {"ChristmasQuest", T::Int, P::Latest, 0},
  };
  // A special skin gets the default 1, so it reads as owned although nothing was ever stored for
  // it.
  const auto& special = SpecialSkinKeys();
  for (const std::string& key : SkinFlagKeys()) {
    const bool owned = std::find(special.begin(), special.end(), key) != special.end();
    defs.push_back({key, T::Int, P::Highest, owned ? 1.0 : 0.0});
  }
  for (const std::string& key : ShockwaveFlagKeys()) defs.push_back({key, T::Int, P::Highest, 0});
  // No count, level, rating, flag or duration of the game is ever below 0; a copy holding one is
  // damaged. (WinRate, the momentum, does go below 0.)
  for (VariableDef& def : defs)
    if (def.type == T::Int || (def.type == T::Float && def.key != "WinRate")) def.minimum = 0;
  // Each count has the range that play can reach, far enough from the 32-bit limits that every
  // sum the game makes of it (a reward of 5 x level + 5, a target + 20) stays inside: a copy
  // holding more is damaged.
  constexpr double kCounts = 10'000'000;  // a quest claimed or a level gained ten million times
  // Even the largest maximum here, ScoreToGet's 200,000,100, is under a tenth of the 32-bit limit
  // of 2,147,483,647. An Int without a row, such as highScore, keeps just its minimum of 0.
  const struct {
    const char* key;
    double minimum, maximum;
  } ranges[] = {
      {"level", 0, kCounts},
      {"BirdsToSlay", 1, 1 + kCounts},
      {"EnemiesToSlay", 5, 5 + 2 * kCounts},
      {"PowerupsToGet", 1, 1 + kCounts},
      {"ScoreToGet", 100, 100 + 20 * kCounts},
      {"ScoreQuestLevel", 0, kCounts},
      {"EnemyQuestLevel", 0, kCounts},
      {"EloLevel", 0, 10'000},  // 0 to 200 in play; a rating above the top shows the top rank
      {"DefaultSkinCounter", 0, kCounts},
      {"CareerLevel", 0, 50},  // the career's levels
      {"ChristmasQuest", 0, kCounts},
  };
  for (const auto& r : ranges)
    for (VariableDef& def : defs)
      if (def.key == r.key) def.minimum = r.minimum, def.maximum = r.maximum;
  for (VariableDef& def : defs)
    if (IsFlagKey(def.key)) def.maximum = 1;
  // The upgrade ladder of the power-up durations: 5 s to 10 s in half seconds.
  std::vector<double> ladder;
  // Eleven steps: 5.0, 5.5 and so on to 10.0. Halves are exact in binary, so a stored step
  // compares equal to its rung.
  for (int i = 0; i <= 10; ++i) ladder.push_back(5.0 + 0.5 * i);
  for (VariableDef& def : defs)
    if (def.type == T::Float && def.key != "WinRate") def.ladder = ladder;
  return defs;
}

// Searches the key lists and not the schema, because BuildDefs calls it while the schema's static
// is still being initialised; asking SyncedSchema here would re-enter that initialisation.
bool IsFlagKey(const std::string& key) {
  const auto& skins = SkinFlagKeys();
  const auto& colours = ShockwaveFlagKeys();
  return std::find(skins.begin(), skins.end(), key) != skins.end() ||
         std::find(colours.begin(), colours.end(), key) != colours.end();
}

}  // namespace

const std::vector<std::string>& SkinFlagKeys() {
  // A key added here gets its variable from BuildDefs and is accepted by GetFlag and SetFlag, with
  // no other table to change.
  static const std::vector<std::string> keys = {
      "TravellerSkin",   "PatcherySkin", "OnomotoSkin", "BrisoltSkin",  "MatteSkin",
      "GuessSkin",       "GoldSkin",     "FutureSkin",  "FadedSkin",    "ComunitatSkin",
      "AprovaSkin",      "QuelmSkin",    "ThirdEyeBB",  "ThirdEyeBO",   "ThirdEyeOB",
      "ThirdEyeYP",      "EtanonBB",     "EtanonBO",    "EtanonBY",     "EtanonPY",
      "CometerBP",       "CometerBY",    "CometerOY",   "CometerPB",    "ThreeEyedBY",
      "ThreeEyedBO",     "ThreeEyedPB",  "ThreeEyedYB", "SmilesharkBY", "SmilesharkBO",
      "SmilesharkBLY",   "SmilesharkPB", "FattyBB",     "FattyOP",      "FattyPB",
      "FattyYB",         "SadSharkBB",   "SadSharkBO",  "SadSharkOB",   "SadSharkPY",
      "RocketerBO",      "RocketerBB",   "RocketerBLO", "RocketerYO",   "LongeviveBB",
      "LongeviveBLO",    "LongeviveBO",  "LongeviveYO", "TanuboBP",     "TanuboBB",
      "TanuboOY",        "TanuboYP",     "OrdaxBO",     "OrdaxBY",      "OrdaxPB",
      "OrdaxYB",         "BombuBB",      "BombuBO",     "BombuOB",      "BombuPP",
      "Roadster",        "Villain",      "Potion",      "Buggy",        "BlueInflexible",
      "BlackInflexible", "BlueBadger",   "BlackBadger", "BlueFishgard", "BlackFishgard",
      "BlueDemon",       "BlackDemon",   "Emerald",     "Station",      "Sunny",
      "Chicken",         "Santa",
  };
  return keys;
}

const std::vector<std::string>& ShockwaveFlagKeys() {
  static const std::vector<std::string> keys = {
      "SpicyBlue", "SpicyOrange", "SpicyPink", "SpicyYellow", "FullBlue", "FullOrange",
      "FullPink",  "FullYellow",  "LilBlue",   "LilOrange",   "LilPink",  "LilYellow",
      "EdgyBlue",  "EdgyOrange",  "EdgyPink",  "EdgyYellow",
  };
  return keys;
}

const std::vector<std::string>& SpecialSkinKeys() {
  // Each of these must also be in SkinFlagKeys: BuildDefs walks that list and looks keys up here,
  // so a key in this list alone would get no variable.
  static const std::vector<std::string> keys = {
      "Roadster",       "Villain",         "Potion",     "Buggy",
      "BlueInflexible", "BlackInflexible", "BlueBadger", "BlackBadger",
      "BlueFishgard",   "BlackFishgard",   "BlueDemon",  "BlackDemon",
      "Emerald",        "Station",         "Sunny",      "Chicken",
  };
  return keys;
}

const platform::Schema& SyncedSchema() {
  // Static because a VariableSet keeps a pointer to its schema, which must outlive it.
  static const platform::Schema schema(BuildDefs());
  return schema;
}

platform::SyncedStore& Store() {
  // Looked up on every call, so a store set up later takes over from the one in memory; what was
  // written to the latter is not carried across.
  if (platform::SyncedStore* s = platform::Current().synced) return *s;
  static std::unique_ptr<platform::SyncedStore> memory;
  if (!memory) {
    engine::Log("synced variables: no device storage set up; keeping them in memory only");
    memory = std::make_unique<platform::SyncedStore>(SyncedSchema(), "");
  }
  return *memory;
}

namespace {
// The store loads itself before its first read.
const platform::SyncedStore& Loaded() {
  platform::SyncedStore& s = Store();
  if (!s.loaded()) s.Load();
  return s;
}
}  // namespace

SyncedInt::operator std::int32_t() const { return Loaded().values().GetInt(key_); }
SyncedInt& SyncedInt::operator=(std::int32_t value) {
  Store().Set(key_, value);
  return *this;
}

SyncedInt& SyncedInt::operator+=(std::int32_t d) {
  // Summed as doubles, which hold any sum of two 32-bit integers exactly. With level at 9,999,999,
  // adding 5 gives 10,000,004, which is stored as 10,000,000.
  Store().Set(key_, double(std::int32_t(*this)) + double(d));  // clamped into the range by Set
  return *this;
}
SyncedInt& SyncedInt::operator-=(std::int32_t d) {
  Store().Set(key_, double(std::int32_t(*this)) - double(d));
  return *this;
}

SyncedFloat::operator float() const { return static_cast<float>(Loaded().Get(key_)); }
SyncedFloat& SyncedFloat::operator=(float value) {
  // A power-up time snaps down to its ladder, so a step under half a second is lost: 5.5 + 0.3
  // gives 5.8, which is stored as 5.5 again.
  Store().Set(key_, value);
  return *this;
}

SyncedBool::operator bool() const { return Loaded().Get(key_) != 0; }
SyncedBool& SyncedBool::operator=(bool value) {
  Store().Set(key_, value ? 1 : 0);
  return *this;
}

SyncedCurrency::operator std::int64_t() const { return Loaded().values().Currency(key_); }
SyncedCurrency& SyncedCurrency::operator=(std::int64_t value) {
  // The value is the new balance, not a change: going from 100 to 70 is recorded as a subtraction
  // of 30 on this device.
  Store().Set(key_, static_cast<double>(value));
  return *this;
}

std::int32_t SyncedVariables::GetFlag(const std::string& key) {
  // The check keeps other variables, such as "level", from being read as flags; they give 0 here.
  return IsFlagKey(key) ? Loaded().values().GetInt(key) : 0;
}

bool SyncedVariables::SetFlag(const std::string& key, std::int32_t value) {
  if (!IsFlagKey(key)) return false;
  // The range of a flag turns any value above 1 into 1. Under Highest, a flag set back to 0
  // returns to 1 when merged with a copy that still holds 1.
  Store().Set(key, value);
  return true;
}

bool SyncedVariables::IsFlag(const std::string& key) { return IsFlagKey(key); }

void SyncedVariables::RecordPurchase(const std::string& item, std::int64_t price) {
  // This notes the payment under the wallet's key, so a refund found by a merge goes to the same
  // currency; the debit itself is the caller's.
  Store().RecordPurchase(CoinWallet.key(), item, static_cast<double>(price));
}

void SyncedVariables::Save() { Store().Save(); }

}  // namespace player_data
