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
};

// The largest per-device addition or subtraction of a currency: doubles hold every whole number
// up to here, and any sum of a copy's devices stays far inside a 64-bit integer.
inline constexpr double kMaxLedgerAmount = 9007199254740992.0;  // 2^53
// A copy's text is never longer than this; longer text is damage.
inline constexpr std::size_t kMaxCopyBytes = 1 << 20;

// A device or account id: 1 to 64 letters, digits, '-' or '_'.
bool ValidDeviceId(const std::string& id);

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

  // Brings `other` in, variable by variable. True when any value here changed.
  bool Merge(const VariableSet& other);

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

 private:
  double Normalise(const VariableDef& def, double value) const;
  double LedgerTotal(const std::string& key) const;

  const Schema* schema_;
  std::string deviceId_;
  std::map<std::string, Entry> entries_;  // plain variables that were set
  std::map<std::string, std::map<std::string, LedgerEntry>>
      ledgers_;                                       // currency key -> device -> entry
  std::map<std::string, std::int64_t> ledgerStamps_;  // currency key -> last change
  long droppedUnknown_ = 0;
};

}  // namespace platform
