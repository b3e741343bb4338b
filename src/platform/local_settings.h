#pragma once
// The per-device key-value settings store: integers, floats and strings by key. A key never
// written (or written with another type) reads 0, 0.0 or "". Changes stay in memory until Write,
// which the program also calls at every scene change and at quit.
#include <map>
#include <string>
#include <variant>

#include "platform/safe_file.h"

namespace platform {

class LocalSettings {
 public:
  // The values an integer key can take: a file holding one outside is damaged, and SetInt and
  // AddInt keep the key inside.
  struct IntRange {
    int minimum;
    int maximum;
  };
  using IntRanges = std::map<std::string, IntRange>;

  // `path` empty: memory only.
  explicit LocalSettings(const std::string& path, IntRanges ranges = {});

  // Reads device storage; a damaged file is set aside and the store starts from its second copy
  // or empty. Called once before first use (the getters call it when nobody did).
  void Load();

  int GetInt(const std::string& key);
  float GetFloat(const std::string& key);
  std::string GetString(const std::string& key);
  void SetInt(const std::string& key, int value);
  // Adds to an integer (a key never written counts as 0) without overflow.
  void AddInt(const std::string& key, long long amount);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, std::string value);
  bool HasKey(const std::string& key);
  void DeleteKey(const std::string& key);

  // Writes to device storage when anything changed since the last write. False when it failed.
  bool Write();
  bool dirty() const { return dirty_; }

  // The whole store as JSON text, and a store read from such text without touching any file
  // (false for text that does not parse). For --print-save.
  std::string ToJson();
  bool LoadFromText(const std::string& text) {
    loaded_ = true;
    return Parse(text);
  }

 private:
  using Value = std::variant<int, float, std::string>;
  void EnsureLoaded() {
    if (!loaded_) Load();
  }
  bool Parse(const std::string& text);
  std::string Serialise() const;

  SafeFile file_;
  bool memoryOnly_;
  bool loaded_ = false;
  bool dirty_ = false;
  std::map<std::string, Value> values_;
  IntRanges ranges_;
};

}  // namespace platform
