/*
 * Keeps typed settings in memory and mirrors them to a JSON file. The first access loads the file
 * through Parse, which replaces the map only when the whole text is valid. Setters then change the
 * map and raise dirty_, and Write serialises it and clears the flag once the save has succeeded.
 * With an empty path the same calls work on memory alone. No lock is taken here, so calls from
 * different threads must not overlap.
 */
#include "platform/local_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {
namespace {
using Json = nlohmann::json;
// Serialise writes this number and Parse demands it, so changing it makes Parse refuse files saved
// before.
constexpr int kFormat = 1;
}  // namespace

LocalSettings::LocalSettings(const std::string& path, IntRanges ranges)
    : file_(path), memoryOnly_(path.empty()), ranges_(std::move(ranges)) {}

void LocalSettings::Load() {
  loaded_ = true;
  values_.clear();
  if (memoryOnly_) return;
  // Parse is both the validity test and the loader: when it accepts a text, values_ is already
  // filled. A text taken from the backup is saved at once to renew the main copy.
  const SafeFile::Loaded from = file_.Load([this](const std::string& text) { return Parse(text); });
  if (from == SafeFile::Loaded::Backup) file_.Save(Serialise());
}

bool LocalSettings::Parse(const std::string& text) {
  if (text.size() > kMaxSaveFileBytes) return false;
  const Json doc = Json::parse(text, nullptr, false);
  // The const operator[] of nlohmann needs the key to exist, so each contains test must stay ahead
  // of its lookup.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("format") ||
      doc["format"] != kFormat || !doc.contains("values") || !doc["values"].is_object())
    return false;
  // Filled aside and moved in at the end, so one bad entry leaves values_ as it was.
  std::map<std::string, Value> values;
  for (const auto& [key, e] : doc["values"].items()) {
    if (!e.is_object() || !e.contains("type") || !e.contains("value") || !e["type"].is_string())
      return false;
    const std::string type = e["type"].get<std::string>();
    const Json& v = e["value"];
    // Out of its type's range is damage: no read value is ever narrowed into something else.
    if (type == "int" && v.is_number_integer() && !v.is_number_unsigned()) {
      const auto n = v.get<long long>();
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
      if (auto r = ranges_.find(key);
          r != ranges_.end() && (n < r->second.minimum || n > r->second.maximum))
        return false;
      values[key] = static_cast<int>(n);
    } else if (type == "int" && v.is_number_unsigned()) {
      // Non-negative literals are parsed as unsigned, so the limit is compared in unsigned long
      // long before narrowing: 3000000000 is refused instead of wrapping.
      if (v.get<unsigned long long>() >
          static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        return false;
      const int n = static_cast<int>(v.get<unsigned long long>());
      if (auto r = ranges_.find(key); r != ranges_.end() && n > r->second.maximum) return false;
      values[key] = n;
    } else if (type == "float" && v.is_number() && std::isfinite(v.get<double>()) &&
               std::fabs(v.get<double>()) <= double(std::numeric_limits<float>::max())) {
      values[key] = static_cast<float>(v.get<double>());
    } else if (type == "string" && v.is_string()) {
      values[key] = v.get<std::string>();
    } else {
      return false;
    }
  }
  values_ = std::move(values);
  return true;
}

std::string LocalSettings::Serialise() const {
  Json values = Json::object();
  for (const auto& [key, v] : values_) {
    if (auto* i = std::get_if<int>(&v))
      values[key] = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&v))
      values[key] = {{"type", "float"}, {"value", *f}};
    else
      values[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
  }
  // Invalid UTF-8 in a string is replaced rather than thrown over.
  return Json{{"format", kFormat}, {"values", values}}.dump(-1, ' ', false,
                                                            Json::error_handler_t::replace);
}

int LocalSettings::GetInt(const std::string& key) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : 0;
}

float LocalSettings::GetFloat(const std::string& key) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return 0.f;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : 0.f;
}

std::string LocalSettings::GetString(const std::string& key) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return "";
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : "";
}

void LocalSettings::SetInt(const std::string& key, int value) {
  EnsureLoaded();
  // With a range of 0 to 10, 15 is stored as 10; a key without a range takes any int. std::clamp
  // needs minimum <= maximum.
  if (auto r = ranges_.find(key); r != ranges_.end())
    value = std::clamp(value, r->second.minimum, r->second.maximum);
  values_[key] = value;
  dirty_ = true;
}

void LocalSettings::AddInt(const std::string& key, long long amount) {
  const long long sum = static_cast<long long>(GetInt(key)) + amount;  // both within int
  // 2147483647 plus 1 stays 2147483647 here; SetInt then applies the key's own range.
  SetInt(key, static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max())));
}

void LocalSettings::SetFloat(const std::string& key, float value) {
  EnsureLoaded();
  // JSON has no NaN or infinity: they would be dumped as null, and Parse would then refuse the
  // whole file.
  values_[key] = std::isfinite(value) ? value : 0.f;
  dirty_ = true;
}

void LocalSettings::SetString(const std::string& key, std::string value) {
  EnsureLoaded();
  values_[key] = std::move(value);
  dirty_ = true;
}

bool LocalSettings::HasKey(const std::string& key) {
  EnsureLoaded();
  return values_.count(key) != 0;
}

void LocalSettings::DeleteKey(const std::string& key) {
  EnsureLoaded();
  // Erasing a missing key changes nothing, and |= keeps a flag raised by an earlier change.
  dirty_ |= values_.erase(key) != 0;
}

bool LocalSettings::Write() {
  EnsureLoaded();
  if (!dirty_ || memoryOnly_) {
    dirty_ = false;
    return true;
  }
  // On failure dirty_ stays set, so the next Write tries again.
  if (!file_.Save(Serialise())) return false;
  dirty_ = false;
  return true;
}

std::string LocalSettings::ToJson() {
  EnsureLoaded();
  return Serialise();
}

}  // namespace platform
