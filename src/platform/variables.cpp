#include "platform/variables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

using Json = nlohmann::json;
constexpr int kFormat = 1;

}  // namespace

Schema::Schema(std::vector<VariableDef> defs) : defs_(std::move(defs)) {
  for (size_t i = 0; i < defs_.size(); ++i) index_[defs_[i].key] = i;
}

const VariableDef* Schema::Find(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &defs_[it->second];
}

VariableSet::VariableSet(const Schema& schema, std::string deviceId)
    : schema_(&schema), deviceId_(std::move(deviceId)) {}

double VariableSet::Normalise(const VariableDef& def, double value) const {
  if (!std::isfinite(value)) value = 0;
  switch (def.type) {
    case VariableType::Int: {
      const double t = std::trunc(value);
      return std::clamp(t, double(std::numeric_limits<std::int32_t>::min()),
                        double(std::numeric_limits<std::int32_t>::max()));
    }
    case VariableType::Float: return double(static_cast<float>(value));
    case VariableType::Bool: return value != 0 ? 1.0 : 0.0;
    case VariableType::Currency: return value;
  }
  return value;
}

double VariableSet::LedgerTotal(const std::string& key) const {
  const VariableDef* def = schema_->Find(key);
  double total = def ? def->defaultValue : 0;
  if (auto it = ledgers_.find(key); it != ledgers_.end())
    for (const auto& [device, e] : it->second) total += e.additions + e.subtractions;
  return total;
}

std::int64_t VariableSet::Currency(const std::string& key) const {
  const double total = std::trunc(LedgerTotal(key));
  return total <= 0 ? 0 : static_cast<std::int64_t>(total);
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
    const double diff = std::trunc(value) - double(Currency(key));
    LedgerEntry& mine = ledgers_[key][deviceId_];
    if (diff > 0)
      mine.additions += diff;
    else
      mine.subtractions += diff;
    ledgerStamps_[key] = stampMs;
    return true;
  }
  entries_[key] = {Normalise(*def, value), stampMs};
  return true;
}

bool VariableSet::SettleNegativeCurrency(std::int64_t stampMs) {
  bool settled = false;
  for (const VariableDef& def : schema_->defs()) {
    if (def.type != VariableType::Currency) continue;
    const double total = LedgerTotal(def.key);
    if (total < 0) {
      ledgers_[def.key][deviceId_].additions += -total;
      ledgerStamps_[def.key] = stampMs;
      settled = true;
    }
  }
  return settled;
}

bool VariableSet::Merge(const VariableSet& other) {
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
    const MergePolicy policy = def ? def->policy : MergePolicy::Latest;
    bool takeTheirs = false;
    switch (policy) {
      case MergePolicy::Latest: takeTheirs = theirs.stampMs > mine.stampMs; break;
      case MergePolicy::Highest: takeTheirs = theirs.value > mine.value; break;
      case MergePolicy::Lowest: takeTheirs = theirs.value < mine.value; break;
      case MergePolicy::Ledger: break;
    }
    if (takeTheirs && (theirs.value != mine.value || theirs.stampMs != mine.stampMs)) {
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
      LedgerEntry& mine = it->second;
      if (theirs.additions > mine.additions) mine.additions = theirs.additions, changed = true;
      if (theirs.subtractions < mine.subtractions) mine.subtractions = theirs.subtractions, changed = true;
    }
    if (auto st = other.ledgerStamps_.find(key); st != other.ledgerStamps_.end())
      ledgerStamps_[key] = std::max(ledgerStamps_[key], st->second);
  }
  return changed;
}

std::string VariableSet::ToJson() const {
  Json values = Json::object();
  for (const auto& [key, e] : entries_) values[key] = {{"v", e.value}, {"t", e.stampMs}};
  Json ledgers = Json::object();
  for (const auto& [key, devices] : ledgers_) {
    Json d = Json::object();
    for (const auto& [device, e] : devices) d[device] = {{"add", e.additions}, {"sub", e.subtractions}};
    auto st = ledgerStamps_.find(key);
    ledgers[key] = {{"devices", d}, {"t", st == ledgerStamps_.end() ? 0 : st->second}};
  }
  const Json doc = {{"format", kFormat}, {"device", deviceId_}, {"values", values}, {"currency", ledgers}};
  return doc.dump(1, ' ', false, Json::error_handler_t::replace);
}

bool VariableSet::FromJson(const std::string& text) {
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  auto number = [](const Json& j) { return j.is_number() && std::isfinite(j.get<double>()); };
  if (!doc.contains("format") || !doc["format"].is_number_integer() || doc["format"].get<int>() != kFormat)
    return false;
  if (!doc.contains("device") || !doc["device"].is_string()) return false;
  if (!doc.contains("values") || !doc["values"].is_object()) return false;
  if (!doc.contains("currency") || !doc["currency"].is_object()) return false;

  std::map<std::string, Entry> entries;
  for (const auto& [key, e] : doc["values"].items()) {
    if (!e.is_object() || !e.contains("v") || !e.contains("t") || !number(e["v"]) || !e["t"].is_number_integer())
      return false;
    double v = e["v"].get<double>();
    if (const VariableDef* def = schema_->Find(key)) {
      if (def->type == VariableType::Currency) return false;
      v = Normalise(*def, v);
    }
    entries[key] = {v, e["t"].get<std::int64_t>()};
  }
  std::map<std::string, std::map<std::string, LedgerEntry>> ledgers;
  std::map<std::string, std::int64_t> stamps;
  for (const auto& [key, l] : doc["currency"].items()) {
    if (!l.is_object() || !l.contains("devices") || !l["devices"].is_object() || !l.contains("t") ||
        !l["t"].is_number_integer())
      return false;
    for (const auto& [device, e] : l["devices"].items()) {
      if (!e.is_object() || !e.contains("add") || !e.contains("sub") || !number(e["add"]) || !number(e["sub"]))
        return false;
      const double add = e["add"].get<double>(), sub = e["sub"].get<double>();
      if (add < 0 || sub > 0) return false;
      ledgers[key][device] = {add, sub};
    }
    stamps[key] = l["t"].get<std::int64_t>();
  }
  deviceId_ = doc["device"].get<std::string>();
  entries_ = std::move(entries);
  ledgers_ = std::move(ledgers);
  ledgerStamps_ = std::move(stamps);
  return true;
}

}  // namespace platform
