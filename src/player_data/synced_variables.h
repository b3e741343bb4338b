#pragma once
// The synced variables: everything the player owns or has earned, one property per variable,
// named as its key. Reads come from the device's copy and touch no storage; writes stamp the change
// and mark the copy changed; Save writes it to device storage and uploads it when it can.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/variables.h"

namespace platform {
class SyncedStore;
}

namespace player_data {

// The device's copy the properties read and write: the program's (platform::Current().synced),
// or, where none was set up, one in memory only.
platform::SyncedStore& Store();
const platform::Schema& SyncedSchema();

class SyncedInt {
 public:
  explicit constexpr SyncedInt(const char* key) : key_(key) {}
  operator std::int32_t() const;
  SyncedInt& operator=(std::int32_t value);
  // Held within the variable's range: a sum never overflows.
  SyncedInt& operator+=(std::int32_t d);
  SyncedInt& operator-=(std::int32_t d);
  SyncedInt(const SyncedInt&) = delete;
  const char* key() const { return key_; }

 private:
  const char* key_;
};

class SyncedFloat {
 public:
  explicit constexpr SyncedFloat(const char* key) : key_(key) {}
  operator float() const;
  SyncedFloat& operator=(float value);
  SyncedFloat& operator+=(float d) { return *this = float(*this) + d; }
  SyncedFloat(const SyncedFloat&) = delete;
  const char* key() const { return key_; }

 private:
  const char* key_;
};

class SyncedBool {
 public:
  explicit constexpr SyncedBool(const char* key) : key_(key) {}
  operator bool() const;
  SyncedBool& operator=(bool value);
  SyncedBool(const SyncedBool&) = delete;
  const char* key() const { return key_; }

 private:
  const char* key_;
};

// The currency integer: the default plus every device's additions and subtractions, truncated
// towards zero and never below 0. Setting a negative value sets 0.
class SyncedCurrency {
 public:
  explicit constexpr SyncedCurrency(const char* key) : key_(key) {}
  operator std::int64_t() const;
  SyncedCurrency& operator=(std::int64_t value);
  SyncedCurrency& operator+=(std::int64_t d) { return *this = std::int64_t(*this) + d; }
  SyncedCurrency& operator-=(std::int64_t d) { return *this = std::int64_t(*this) - d; }
  SyncedCurrency(const SyncedCurrency&) = delete;
  const char* key() const { return key_; }

 private:
  const char* key_;
};

class SyncedVariables {
 public:
  static inline SyncedInt highScore{"highScore"};
  static inline SyncedInt level{"level"};
  static inline SyncedBool facebookLikePage{"facebookLikePage"};
  static inline SyncedFloat rocketPowerupTime{"rocketPowerupTime"};
  static inline SyncedFloat shieldPowerupTime{"shieldPowerupTime"};
  static inline SyncedFloat shockwavePowerupTime{"shockwavePowerupTime"};
  static inline SyncedFloat shockwaveRocketPowerupTime{"shockwaveRocketPowerupTime"};
  static inline SyncedInt BirdsToSlay{"BirdsToSlay"};
  static inline SyncedInt EnemiesToSlay{"EnemiesToSlay"};
  static inline SyncedInt PowerupsToGet{"PowerupsToGet"};
  static inline SyncedInt ScoreToGet{"ScoreToGet"};
  static inline SyncedInt ScoreQuestLevel{"ScoreQuestLevel"};
  static inline SyncedInt EnemyQuestLevel{"EnemyQuestLevel"};
  static inline SyncedInt EloLevel{"EloLevel"};
  static inline SyncedInt DefaultSkinCounter{"DefaultSkinCounter"};
  static inline SyncedCurrency CoinWallet{"CoinWallet"};
  static inline SyncedFloat WinRate{"WinRate"};
  static inline SyncedBool InstagramFollowVar{"InstagramFollowVar"};
  static inline SyncedBool YoutubeSubscribeVar{"YoutubeSubscribeVar"};
  static inline SyncedBool GoogleRateUs{"GoogleRateUs"};
  static inline SyncedInt CareerLevel{"CareerLevel"};
  static inline SyncedBool EasterEgg{"EasterEgg"};
  static inline SyncedInt MovementPreference{"MovementPreference"};
  static inline SyncedInt ChristmasQuest{"ChristmasQuest"};

  // The ownership flags (1 owned), by key; reached through GameServices' skin and colour
  // operations.
  static std::int32_t GetFlag(const std::string& key);
  // False (and nothing written) for a key that is not an ownership flag.
  static bool SetFlag(const std::string& key, std::int32_t value);
  static bool IsFlag(const std::string& key);

  // Records that this device paid `price` coins for `item` (a flag key, or an upgrade step such as
  // "rocketPowerupTime-5.5"), so that a merge that finds it paid on another device too gives one
  // payment back. Call it with the debit, before the save.
  static void RecordPurchase(const std::string& item, std::int64_t price);

  // The cloud storage's save: the device's copy to device storage at once, then to the cloud
  // save slot when signed in, cloud saving is on and it changed since the last upload.
  static void Save();
};

// The keys of the ownership flags, in catalogue order.
const std::vector<std::string>& SkinFlagKeys();       // 77
const std::vector<std::string>& ShockwaveFlagKeys();  // 16
// The skins owned from the first start.
const std::vector<std::string>& SpecialSkinKeys();  // 16

}  // namespace player_data
