#pragma once
// The device's copy of the synced variables: loaded from device storage before first use, written
// whole at every save, and handed to the cloud uploader when it changed since the last upload.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/safe_file.h"
#include "platform/variables.h"

namespace platform {

using MillisClock = std::function<std::int64_t()>;
std::int64_t WallClockMillis();
// A new random device id (32 hex digits).
std::string NewDeviceId();

class SyncedStore {
 public:
  // `path` empty: memory only (nothing is written).
  SyncedStore(const Schema& schema, const std::string& path, MillisClock clock = WallClockMillis);

  // Reads device storage; a fresh device gets a new id and the defaults. Called once before first
  // use.
  void Load();
  bool loaded() const { return loaded_; }

  const VariableSet& values() const { return local_; }
  double Get(const std::string& key) const { return local_.Get(key); }
  // Records the value, stamped now, and marks the copy changed.
  void Set(const std::string& key, double value);
  // Records this device's payment for an item bought once (see VariableSet::RecordPurchase).
  void RecordPurchase(const std::string& key, const std::string& item, double price);

  // Writes the copy to device storage at once; then, when it changed since the last upload, offers
  // it to the uploader, which returns true when it took it.
  void Save();
  using Uploader = std::function<bool(const VariableSet&)>;
  void SetUploader(Uploader uploader) { uploader_ = std::move(uploader); }
  // A cloud copy arrived: merged in by each variable's policy, then written to device storage.
  void MergeFromCloud(const VariableSet& cloud);

  bool changedSinceUpload() const { return changedSinceUpload_; }
  void MarkChanged() { changedSinceUpload_ = true; }
  long saveCount() const { return saves_; }
  // What the merges of cloud copies have added to the currencies' totals so far: coins that came
  // from the account's other devices, or were given back.
  std::int64_t currencyFromMerges() const { return fromMerges_; }
  const std::string& path() const { return file_.path(); }

 private:
  void WriteCopy();

  VariableSet local_;
  SafeFile file_;
  bool memoryOnly_;
  MillisClock clock_;
  Uploader uploader_;
  bool loaded_ = false;
  bool changedSinceUpload_ = false;
  long saves_ = 0;
  bool tooLarge_ = false;
  std::int64_t fromMerges_ = 0;
};

}  // namespace platform
