#pragma once
// Typed variables with merge policies and a per-device currency: the model of a cloud save slot.
// One VariableSet is a device's local copy or the cloud's copy; Merge brings one into the other.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class VariableType { Int, Float, Bool, Currency };
enum class MergePolicy {
  Latest,   // the side changed most recently wins
  Highest,  // the larger wins; for a boolean, true wins
  Lowest,   // the smaller wins
  Ledger,   // the currency: per device, the larger additions and the lower subtractions
};

struct VariableDef {
  std::string key;
  VariableType type = VariableType::Int;
  MergePolicy policy = MergePolicy::Latest;
  double defaultValue = 0;
  // The values the variable can take (within its type's own range): a set value is clamped into
  // them, and a copy holding one outside them is damaged.
  double minimum = -std::numeric_limits<double>::infinity();
  double maximum = std::numeric_limits<double>::infinity();
  // When not empty, the only values the variable takes, ascending: a value set or loaded between
  // two of them snaps down to the lower one (below the first: the first; above the last: the last).
  std::vector<double> ladder = {};
};

// The largest per-device addition or subtraction of a currency: doubles hold every whole number
// up to here, and any sum of a copy's devices stays far inside a 64-bit integer.
inline constexpr double kMaxLedgerAmount = 9007199254740992.0;  // 2^53
// A copy's text is never longer than this; longer text is damage. A device's ledger entry takes
// about 50 bytes, so this holds tens of thousands of devices, and play on one device never grows
// it.
inline constexpr std::size_t kMaxCopyBytes = 4 << 20;

// A device or account id: 1 to 64 letters, digits, '-' or '_'.
bool ValidDeviceId(const std::string& id);
// The name of something bought once: 1 to 64 letters, digits, '-', '_' or '.'.
bool ValidItemName(const std::string& item);

class Schema {
 public:
  explicit Schema(std::vector<VariableDef> defs);
  const VariableDef* Find(const std::string& key) const;
  const std::vector<VariableDef>& defs() const { return defs_; }

 private:
  std::vector<VariableDef> defs_;
  std::map<std::string, size_t> index_;
};

// One device's additions (sum of positive changes) and subtractions (sum of negative changes).
struct LedgerEntry {
  double additions = 0;
  double subtractions = 0;
};

// One device's payment for something that is bought once (a skin, a colour, an upgrade step).
struct Purchase {
  double price = 0;
  std::int64_t stampMs = 0;
};

// A payment the ledger gives back: the item was already paid for on another device.
struct Refund {
  std::string item;
  std::string device;
  double price = 0;
};

class VariableSet {
 public:
  VariableSet(const Schema& schema, std::string deviceId);

  const Schema& schema() const { return *schema_; }
  const std::string& deviceId() const { return deviceId_; }

  // The value, or the default while the variable was never set or loaded. Unknown keys read 0.
  double Get(const std::string& key) const;
  std::int32_t GetInt(const std::string& key) const;
  // Records the value with the change time `stampMs` (milliseconds since the epoch). Ints are
  // truncated to 32 bits, floats rounded to 32-bit floats, booleans to 0 or 1. The currency records
  // the difference from its current value as this device's addition or subtraction; a negative
  // value sets 0. False for a key outside the schema.
  bool Set(const std::string& key, double value, std::int64_t stampMs);
  bool Has(const std::string& key) const;

  // Brings `other` in, variable by variable. True when any value here changed. Payments that the
  // merge found to be second charges of one item are added to *refunds.
  bool Merge(const VariableSet& other, std::vector<Refund>* refunds = nullptr);

  // Records that this device paid `price` of currency `key` for `item`. When the merge of two
  // copies finds one item paid on several devices, every payment but the first is given back.
  // False (nothing recorded) for a bad name or price, or when this device already paid for it.
  bool RecordPurchase(const std::string& key, const std::string& item, double price,
                      std::int64_t stampMs);

  // The currency's total over all devices, truncated towards zero and never below 0.
  std::int64_t Currency(const std::string& key) const;
  // When the ledger's total has come out below 0 (two devices spent the same coins), records
  // this device's addition that brings it back to 0, so 0 is what gets stored. True if it did.
  bool SettleNegativeCurrency(std::int64_t stampMs);

  // The whole copy as JSON text, and back. Parse is strict: false (and nothing changed) for text
  // that is not a copy of this format or breaks the schema's rules (a bad device id, a value of the
  // wrong type or out of its range, a negative stamp, text over kMaxCopyBytes). Variables outside
  // the schema are dropped, and counted in droppedUnknown().
  std::string ToJson() const;
  bool FromJson(const std::string& text);
  // The keys outside the schema that the last FromJson dropped.
  long droppedUnknown() const { return droppedUnknown_; }

  struct Entry {
    double value = 0;
    std::int64_t stampMs = 0;
  };
  const std::map<std::string, Entry>& entries() const { return entries_; }
  const std::map<std::string, std::map<std::string, LedgerEntry>>& ledgers() const {
    return ledgers_;
  }
  using Purchases = std::map<std::string, std::map<std::string, Purchase>>;  // item -> device
  const std::map<std::string, Purchases>& purchases() const { return purchases_; }

 private:
  double Normalise(const VariableDef& def, double value) const;
  double LedgerTotal(const std::string& key) const;
  // Brings the cached totals up to date after a change of the ledger or the purchases: the coin
  // counter reads the total every step, and a ledger may hold thousands of devices.
  void Recount();

  const Schema* schema_;
  std::string deviceId_;
  std::map<std::string, Entry> entries_;  // plain variables that were set
  std::map<std::string, std::map<std::string, LedgerEntry>>
      ledgers_;                                       // currency key -> device -> entry
  std::map<std::string, std::int64_t> ledgerStamps_;  // currency key -> last change
  std::map<std::string, Purchases> purchases_;        // currency key -> item -> device
  std::map<std::string, double> totals_;              // currency key -> total, kept by Recount
  long droppedUnknown_ = 0;
};

}  // namespace platform
