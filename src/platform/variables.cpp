/*
 * Holds the game's variables under a schema, merges copies from several devices and converts them
 * to and from JSON. Plain values are single stamped entries merged by policy, while a currency is
 * a ledger with one running pair per device, so devices can earn and spend apart and still add up
 * after a merge. Payments are kept per item and device, and all but the earliest are given back.
 * Balances are read from cached totals, so a change to ledgers or payments has to end in Recount.
 */
#include "platform/variables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

using Json = nlohmann::json;
// FromJson accepts this number alone, so raising it makes it refuse the copies already saved.
constexpr int kFormat = 1;

// A change time: a whole number of milliseconds, never negative.
bool ReadStamp(const Json& j, std::int64_t* out) {
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
      return false;
    *out = static_cast<std::int64_t>(j.get<std::uint64_t>());
    return true;
  }
  if (!j.is_number_integer() || j.get<std::int64_t>() < 0) return false;
  *out = j.get<std::int64_t>();
  return true;
}

bool FiniteNumber(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// Whole numbers are written as integers: shorter, and read back as the same double.
Json Number(double v) {
  // 12.0 is written as 12 and 0.5 stays 0.5. The size test comes before the cast, which is
  // undefined for values an int64 cannot hold.
  if (v == std::trunc(v) && std::fabs(v) <= kMaxLedgerAmount) return Json(std::int64_t(v));
  return Json(v);
}

// A pair of finite numbers, as a ledger entry or a payment is written: [a, b]. The older form of a
// ledger entry, {"add": a, "sub": b}, is read too.
bool ReadPair(const Json& j, const char* first, const char* second, double* a, double* b) {
  // A null `first` turns the object form off, which is how payments are read. Both outputs are
  // written only once both numbers have passed.
  const Json* x = nullptr;
  const Json* y = nullptr;
  if (j.is_array() && j.size() == 2) {
    x = &j[0];
    y = &j[1];
  } else if (first && j.is_object() && j.size() == 2 && j.contains(first) && j.contains(second)) {
    x = &j[first];
    y = &j[second];
  } else {
    return false;
  }
  if (!FiniteNumber(*x) || !FiniteNumber(*y)) return false;
  *a = x->get<double>();
  *b = y->get<double>();
  return true;
}

// The payment of an item that stands: the earliest, and of equals the smaller device id.
const std::string* FirstPayer(const std::map<std::string, Purchase>& payers) {
  // The map runs in order of device id and the comparison is strict, so a tie keeps the smaller
  // id: stamps a 50, b 40, c 40 give b. The result points at a key inside `payers`, and is null
  // when the map is empty.
  const std::string* first = nullptr;
  std::int64_t stamp = 0;
  for (const auto& [device, p] : payers)
    if (!first || p.stampMs < stamp) first = &device, stamp = p.stampMs;
  return first;
}

// The payments given back: all but the first one of each item.
void RefundsOf(const std::string& item, const std::map<std::string, Purchase>& payers,
               std::vector<Refund>* out) {
  if (payers.size() < 2) return;
  // The first payer is recognised by the address of its key, which works because both loops walk
  // the same map. With A paying 300 at stamp 10 and B 300 at stamp 20, only B's 300 is given back.
  const std::string* first = FirstPayer(payers);
  for (const auto& [device, p] : payers)
    if (&device != first) out->push_back({item, device, p.price});
}

double RefundTotal(const VariableSet::Purchases& purchases) {
  std::vector<Refund> refunds;
  for (const auto& [item, payers] : purchases) RefundsOf(item, payers, &refunds);
  double total = 0;
  for (const Refund& r : refunds) total += r.price;
  return total;
}

// The rung of the variable's ladder at or below `v`.
double Snap(const VariableDef& def, double v) {
  if (def.ladder.empty()) return v;
  // Needs an ascending ladder, since the last rung not above `v` wins: on 5, 10, 20 a value of 12
  // gives 10. Below the lowest rung the first is used, so 3 gives 5.
  double rung = def.ladder.front();
  for (const double r : def.ladder)
    if (r <= v) rung = r;
  return rung;
}

bool ValidName(const std::string& id, bool dots) {
  if (id.empty() || id.size() > 64) return false;
  for (const char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
          c == '_' || (dots && c == '.')))
      return false;
  return true;
}

// A stored value that its variable can hold as it is: no conversion of it may go out of range.
bool ValidValue(const VariableDef& def, double v) {
  // Checks without adjusting, unlike Normalise: an Int of 7.5 is refused here and would be cut to
  // 7 there.
  if (v < def.minimum || v > def.maximum) return false;
  switch (def.type) {
    case VariableType::Int:
      return v == std::trunc(v) && v >= double(std::numeric_limits<std::int32_t>::min()) &&
             v <= double(std::numeric_limits<std::int32_t>::max());
    case VariableType::Float:
      return std::fabs(v) <= double(std::numeric_limits<float>::max());
    case VariableType::Bool:
      return v == 0 || v == 1;
    case VariableType::Currency:
      return false;  // lives in the ledger, not among the values
  }
  return false;
}

}  // namespace

bool ValidDeviceId(const std::string& id) { return ValidName(id, false); }
bool ValidItemName(const std::string& item) { return ValidName(item, true); }

Schema::Schema(std::vector<VariableDef> defs) : defs_(std::move(defs)) {
  for (size_t i = 0; i < defs_.size(); ++i) index_[defs_[i].key] = i;
}

const VariableDef* Schema::Find(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &defs_[it->second];
}

// Only the schema's address is kept, so the schema has to outlive the set. Until the first Recount
// the totals are empty and LedgerTotal falls back on the defaults.
VariableSet::VariableSet(const Schema& schema, std::string deviceId)
    : schema_(&schema), deviceId_(std::move(deviceId)) {}

double VariableSet::Normalise(const VariableDef& def, double value) const {
  // Done first, since the clamp cannot bring NaN into range. Infinities become 0 too, not the
  // nearest limit.
  if (!std::isfinite(value)) value = 0;
  value = std::clamp(value, def.minimum, def.maximum);
  value = Snap(def, value);
  switch (def.type) {
    case VariableType::Int: {
      const double t = std::trunc(value);
      return std::clamp(t, double(std::numeric_limits<std::int32_t>::min()),
                        double(std::numeric_limits<std::int32_t>::max()));
    }
    case VariableType::Float: {
      const double limit = std::numeric_limits<float>::max();
      // Clamped before the cast, which is undefined out of range, then rounded to a value that a
      // float holds exactly.
      return double(static_cast<float>(std::clamp(value, -limit, limit)));
    }
    case VariableType::Bool:
      return value != 0 ? 1.0 : 0.0;
    case VariableType::Currency:
      return value;
  }
  return value;
}

double VariableSet::LedgerTotal(const std::string& key) const {
  // The raw total, which can be below 0 after a merge; Currency turns that into a balance of 0.
  if (auto it = totals_.find(key); it != totals_.end()) return it->second;
  const VariableDef* def = schema_->Find(key);
  return def ? def->defaultValue : 0;
}

// Subtractions are stored as negative amounts, so both halves are added: from a default of 0,
// {500, -300} and {200, 0} with 100 in refunds give 500. Until this has run, balances go on
// showing the totals from before a change.
void VariableSet::Recount() {
  totals_.clear();
  for (const VariableDef& def : schema_->defs()) {
    if (def.type != VariableType::Currency) continue;
    double total = def.defaultValue;
    if (auto it = ledgers_.find(def.key); it != ledgers_.end())
      for (const auto& [device, e] : it->second) total += e.additions + e.subtractions;
    if (auto it = purchases_.find(def.key); it != purchases_.end())
      total += RefundTotal(it->second);
    totals_[def.key] = total;
  }
}

std::int64_t VariableSet::Currency(const std::string& key) const {
  // Every entry is within kMaxLedgerAmount; the bound keeps even a sum of thousands of devices a
  // number that converts to a 64-bit integer.
  const double total = std::trunc(LedgerTotal(key));
  // Written as a negated test so that NaN gives 0 as well.
  if (!(total > 0)) return 0;
  return static_cast<std::int64_t>(std::min(total, kMaxLedgerAmount));
}

double VariableSet::Get(const std::string& key) const {
  const VariableDef* def = schema_->Find(key);
  if (def && def->type == VariableType::Currency) return double(Currency(key));
  if (auto it = entries_.find(key); it != entries_.end()) return it->second.value;
  return def ? def->defaultValue : 0;
}

std::int32_t VariableSet::GetInt(const std::string& key) const {
  const double v = std::trunc(Get(key));
  return static_cast<std::int32_t>(std::clamp(v, double(std::numeric_limits<std::int32_t>::min()),
                                              double(std::numeric_limits<std::int32_t>::max())));
}

bool VariableSet::Has(const std::string& key) const {
  return entries_.count(key) != 0 || ledgers_.count(key) != 0;
}

bool VariableSet::Set(const std::string& key, double value, std::int64_t stampMs) {
  const VariableDef* def = schema_->Find(key);
  if (!def) return false;
  if (def->type == VariableType::Currency) {
    if (!std::isfinite(value) || value < 0) value = 0;
    value = std::min(value, kMaxLedgerAmount);
    // The new balance is booked as a difference in this device's own entry, leaving other devices'
    // entries alone: going from 100 to 70 lowers subtractions by 30, going from 100 to 130 raises
    // additions by 30. Additions never fall and subtractions never rise, which Merge relies on.
    const double diff = std::trunc(value) - double(Currency(key));
    LedgerEntry& mine = ledgers_[key][deviceId_];
    // Kept within the range a copy may hold, so that no save is refused as damaged on its load.
    if (diff > 0)
      mine.additions = std::min(mine.additions + diff, kMaxLedgerAmount);
    else
      mine.subtractions = std::max(mine.subtractions + diff, -kMaxLedgerAmount);
    ledgerStamps_[key] = stampMs;
    Recount();
    return true;
  }
  entries_[key] = {Normalise(*def, value), stampMs};
  return true;
}

bool VariableSet::SettleNegativeCurrency(std::int64_t stampMs) {
  bool settled = false;
  for (const VariableDef& def : schema_->defs()) {
    if (def.type != VariableType::Currency) continue;
    // Reads the raw total, as Currency would hide the shortfall. A total of -40 adds 40 to this
    // device's additions, which brings it back to 0.
    const double total = LedgerTotal(def.key);
    if (total < 0) {
      double& additions = ledgers_[def.key][deviceId_].additions;
      additions = std::min(additions - total, kMaxLedgerAmount);
      ledgerStamps_[def.key] = stampMs;
      settled = true;
    }
  }
  if (settled) Recount();
  return settled;
}

bool VariableSet::RecordPurchase(const std::string& key, const std::string& item, double price,
                                 std::int64_t stampMs) {
  const VariableDef* def = schema_->Find(key);
  if (!def || def->type != VariableType::Currency || !ValidItemName(item) ||
      !ValidDeviceId(deviceId_) || !std::isfinite(price) || price <= 0 ||
      price > kMaxLedgerAmount || stampMs < 0)
    return false;
  // One payment per item and device: a repeat returns false and keeps the first price and stamp.
  // Nothing is taken from the balance here; payments reach the totals only as refunds.
  auto& payers = purchases_[key][item];
  if (payers.count(deviceId_)) return false;
  payers[deviceId_] = {std::trunc(price), stampMs};
  Recount();
  return true;
}

bool VariableSet::Merge(const VariableSet& other, std::vector<Refund>* refunds) {
  bool changed = false;
  for (const auto& [key, theirs] : other.entries_) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
      entries_[key] = theirs;
      changed = true;
      continue;
    }
    Entry& mine = it->second;
    const VariableDef* def = schema_->Find(key);
    // Without a definition the newer stamp wins. The comparisons below are strict, so on a tie
    // ours stays.
    const MergePolicy policy = def ? def->policy : MergePolicy::Latest;
    bool takeTheirs = false;
    switch (policy) {
      case MergePolicy::Latest:
        takeTheirs = theirs.stampMs > mine.stampMs;
        break;
      case MergePolicy::Highest:
        takeTheirs = theirs.value > mine.value;
        break;
      case MergePolicy::Lowest:
        takeTheirs = theirs.value < mine.value;
        break;
      case MergePolicy::Ledger:
        break;
    }
    if (takeTheirs && (theirs.value != mine.value || theirs.stampMs != mine.stampMs)) {
      // A newer stamp on an equal value is taken over but is not reported as a change.
      changed |= theirs.value != mine.value;
      mine = theirs;
    }
  }
  for (const auto& [key, devices] : other.ledgers_) {
    auto& mineByDevice = ledgers_[key];
    for (const auto& [device, theirs] : devices) {
      auto it = mineByDevice.find(device);
      if (it == mineByDevice.end()) {
        mineByDevice[device] = theirs;
        changed = true;
        continue;
      }
      // A device's pair only moves away from 0, so the number further out is the later one: {500,
      // -200} and {450, -300} merge to {500, -300}. Merging the same copy again changes nothing.
      LedgerEntry& mine = it->second;
      if (theirs.additions > mine.additions) mine.additions = theirs.additions, changed = true;
      if (theirs.subtractions < mine.subtractions)
        mine.subtractions = theirs.subtractions, changed = true;
    }
    if (auto st = other.ledgerStamps_.find(key); st != other.ledgerStamps_.end())
      ledgerStamps_[key] = std::max(ledgerStamps_[key], st->second);
  }
  // Payments are a set: a device's payment for an item, once known, stays known, so every copy
  // that has met the same payments gives back the same second charges.
  for (const auto& [key, items] : other.purchases_) {
    for (const auto& [item, theirPayers] : items) {
      auto& payers = purchases_[key][item];
      std::vector<Refund> before;
      RefundsOf(item, payers, &before);
      bool added = false;
      for (const auto& [device, p] : theirPayers) {
        auto [it, inserted] = payers.emplace(device, p);
        // When both sides know a device's payment, the one with the earlier stamp is kept.
        // Replacing ours counts as added, so that the refunds are worked out again.
        if (!inserted && p.stampMs < it->second.stampMs) it->second = p, inserted = true;
        added |= inserted;
      }
      if (!added) continue;
      changed = true;
      if (!refunds) continue;
      std::vector<Refund> after;
      RefundsOf(item, payers, &after);
      // Only refunds that did not stand before are reported. If we held A's 300 at stamp 20 and
      // B's 300 at stamp 10 arrives, B becomes the first payer and A's 300 is reported.
      for (const Refund& r : after) {
        bool known = false;
        for (const Refund& b : before) known |= b.device == r.device;
        if (!known) refunds->push_back(r);
      }
    }
  }
  Recount();
  return changed;
}

// Writes the layout FromJson reads, with a currency's payments placed beside its ledger. Bytes
// that are not valid UTF-8 are replaced, where the default handler would throw.
std::string VariableSet::ToJson() const {
  Json values = Json::object();
  for (const auto& [key, e] : entries_) values[key] = {{"v", Number(e.value)}, {"t", e.stampMs}};
  Json ledgers = Json::object();
  for (const auto& [key, devices] : ledgers_) {
    Json d = Json::object();
    for (const auto& [device, e] : devices)
      d[device] = Json::array({Number(e.additions), Number(e.subtractions)});
    auto st = ledgerStamps_.find(key);
    ledgers[key] = {{"devices", d}, {"t", st == ledgerStamps_.end() ? 0 : st->second}};
  }
  for (const auto& [key, items] : purchases_) {
    Json bought = Json::object();
    for (const auto& [item, payers] : items) {
      if (payers.empty()) continue;
      Json p = Json::object();
      for (const auto& [device, purchase] : payers)
        p[device] = Json::array({Number(purchase.price), purchase.stampMs});
      bought[item] = std::move(p);
    }
    if (bought.empty()) continue;
    // A currency with payments but no ledger still gets "devices" and "t", because FromJson
    // requires them.
    if (!ledgers.contains(key)) {
      auto st = ledgerStamps_.find(key);
      ledgers[key] = {{"devices", Json::object()},
                      {"t", st == ledgerStamps_.end() ? 0 : st->second}};
    }
    ledgers[key]["bought"] = std::move(bought);
  }
  const Json doc = {
      {"format", kFormat}, {"device", deviceId_}, {"values", values}, {"currency", ledgers}};
  // Compact: a copy is read by the game, and its size is what the reader's limit counts.
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Everything is read into locals and checked before a member changes, so a false leaves the set as
// it was. Keys the schema does not know are counted and skipped, while a bad value under a known
// key refuses the whole text.
bool VariableSet::FromJson(const std::string& text) {
  if (text.size() > kMaxCopyBytes) return false;
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  if (!doc.contains("format") || !doc["format"].is_number_integer() ||
      doc["format"].get<std::int64_t>() != kFormat)
    return false;
  if (!doc.contains("device") || !doc["device"].is_string() ||
      !ValidDeviceId(doc["device"].get<std::string>()))
    return false;
  if (!doc.contains("values") || !doc["values"].is_object()) return false;
  if (!doc.contains("currency") || !doc["currency"].is_object()) return false;

  long unknown = 0;
  std::map<std::string, Entry> entries;
  for (const auto& [key, e] : doc["values"].items()) {
    const VariableDef* def = schema_->Find(key);
    if (!def) {
      ++unknown;
      continue;
    }
    std::int64_t stamp = 0;
    if (!e.is_object() || !e.contains("v") || !e.contains("t") || !FiniteNumber(e["v"]) ||
        !ReadStamp(e["t"], &stamp))
      return false;
    const double v = e["v"].get<double>();
    // A value out of range refuses the copy instead of being clamped, so narrowing a variable's
    // limits makes copies with values beyond them unreadable.
    if (!ValidValue(*def, v)) return false;
    // A value off the ladder is not damage, but never taken as it is: a duration between two
    // upgrade steps would have no price.
    entries[key] = {Snap(*def, v), stamp};
  }
  std::map<std::string, std::map<std::string, LedgerEntry>> ledgers;
  std::map<std::string, std::int64_t> stamps;
  std::map<std::string, Purchases> purchases;
  for (const auto& [key, l] : doc["currency"].items()) {
    const VariableDef* def = schema_->Find(key);
    if (!def) {
      ++unknown;
      continue;
    }
    if (def->type != VariableType::Currency) return false;
    std::int64_t stamp = 0;
    if (!l.is_object() || !l.contains("devices") || !l["devices"].is_object() || !l.contains("t") ||
        !ReadStamp(l["t"], &stamp))
      return false;
    for (const auto& [device, e] : l["devices"].items()) {
      double add = 0, sub = 0;
      if (!ValidDeviceId(device) || !ReadPair(e, "add", "sub", &add, &sub)) return false;
      if (add < 0 || add > kMaxLedgerAmount || sub > 0 || sub < -kMaxLedgerAmount) return false;
      // A device that added and subtracted nothing adds nothing to a merge either.
      if (add != 0 || sub != 0) ledgers[key][device] = {add, sub};
    }
    if (l.contains("bought")) {
      if (!l["bought"].is_object()) return false;
      for (const auto& [item, payers] : l["bought"].items()) {
        if (!ValidItemName(item) || !payers.is_object() || payers.empty()) return false;
        for (const auto& [device, p] : payers.items()) {
          // `stampMs` only satisfies ReadPair; the stamp that is kept is read from p[1] as an
          // integer, since a double cannot hold every whole number above 2^53.
          double price = 0, stampMs = 0;
          if (!ValidDeviceId(device) || !ReadPair(p, nullptr, nullptr, &price, &stampMs) ||
              !p[1].is_number_integer())
            return false;
          std::int64_t when = 0;
          if (price <= 0 || price > kMaxLedgerAmount || price != std::trunc(price) ||
              !ReadStamp(p[1], &when))
            return false;
          purchases[key][item][device] = {price, when};
        }
      }
    }
    // A ledger only this device ever wrote never spent more than it banked: the game cannot
    // record that, so such a copy is damaged.
    bool onlyThisDevice = true;
    double total = def->defaultValue;
    if (auto it = ledgers.find(key); it != ledgers.end())
      for (const auto& [device, e] : it->second) {
        onlyThisDevice &= device == doc["device"].get<std::string>();
        total += e.additions + e.subtractions;
      }
    if (auto it = purchases.find(key); it != purchases.end()) total += RefundTotal(it->second);
    // Refunds are already counted. With a default of 0, this device's {100, -150} alone gives -50
    // and is refused; with another device in the ledger a negative total is accepted, and
    // SettleNegativeCurrency deals with it later.
    if (onlyThisDevice && total < 0) return false;
    stamps[key] = stamp;
  }
  for (const auto& [key, value] : doc.items())
    if (key != "format" && key != "device" && key != "values" && key != "currency") ++unknown;
  // All checks are behind. The id comes from the copy as well, so the device goes on in its own
  // ledger entry.
  deviceId_ = doc["device"].get<std::string>();
  entries_ = std::move(entries);
  ledgers_ = std::move(ledgers);
  ledgerStamps_ = std::move(stamps);
  purchases_ = std::move(purchases);
  droppedUnknown_ = unknown;
  Recount();
  return true;
}

}  // namespace platform
