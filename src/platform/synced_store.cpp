/*
 * Keeps the device's copy of the variables in memory and brings storage and the cloud into line
 * with it. Changes and merges load the copy first if that has not happened, and mark it when the
 * cloud needs an upload. Save settles overdrafts, writes the copy and then offers it to the
 * uploader; the mark is cleared only when the uploader takes it, so a refused upload is offered
 * again at the next save.
 */
#include "platform/synced_store.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/log.h"

namespace platform {

std::int64_t WallClockMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string NewDeviceId() {
  std::random_device rd;
  static const char* kHex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 8; ++i) {
    const unsigned v = rd();
    // Each draw gives four digits from its low 16 bits, so eight draws make 32.
    for (int n = 0; n < 4; ++n) id += kHex[(v >> (n * 4)) & 15];
  }
  return id;
}

SyncedStore::SyncedStore(const Schema& schema, const std::string& path, MillisClock clock)
    : local_(schema, ""),
      file_(path, kMaxCopyBytes),
      memoryOnly_(path.empty()),
      clock_(std::move(clock)) {}

void SyncedStore::Load() {
  loaded_ = true;
  if (!memoryOnly_) {
    // Read into a separate set, so local_ is replaced only by a copy that FromJson accepted.
    VariableSet read(local_.schema(), "");
    const SafeFile::Loaded from =
        file_.Load([&](const std::string& text) { return read.FromJson(text); });
    if (from != SafeFile::Loaded::Fresh) {
      if (read.droppedUnknown() > 0)
        engine::Log(file_.path() + ": dropped " + std::to_string(read.droppedUnknown()) +
                    " unknown keys (not variables of this game)");
      local_ = std::move(read);
      if (from == SafeFile::Loaded::Backup) WriteCopy();  // repair the main copy at once
      return;
    }
  }
  // A memory-only store ends here too. The new id reaches the disk at the first save or merge, not
  // now.
  local_ = VariableSet(local_.schema(), NewDeviceId());
}

void SyncedStore::Set(const std::string& key, double value) {
  if (!loaded_) Load();
  if (local_.Set(key, value, clock_())) changedSinceUpload_ = true;
}

void SyncedStore::RecordPurchase(const std::string& key, const std::string& item, double price) {
  if (!loaded_) Load();
  if (local_.RecordPurchase(key, item, price, clock_())) changedSinceUpload_ = true;
}

void SyncedStore::Save() {
  if (!loaded_) Load();
  if (local_.SettleNegativeCurrency(clock_())) {
    // Two devices spent the same coins before they met: the balance stays at 0, not below.
    engine::Log("coins: two devices spent the same coins; the balance is held at 0");
    changedSinceUpload_ = true;
  }
  ++saves_;
  if (!memoryOnly_) WriteCopy();
  if (changedSinceUpload_ && uploader_ && uploader_(local_)) changedSinceUpload_ = false;
}

void SyncedStore::MergeFromCloud(const VariableSet& cloud) {
  if (!loaded_) Load();
  // Whatever the cloud lacks of ours goes up at the next save.
  VariableSet before = local_;
  std::vector<Refund> refunds;
  local_.Merge(cloud, &refunds);
  // Only rises count: a balance going from 100 to 130 adds 30, one going from 100 to 80 adds 0.
  for (const VariableDef& def : local_.schema().defs())
    if (def.type == VariableType::Currency)
      fromMerges_ += std::max<std::int64_t>(0, local_.Currency(def.key) - before.Currency(def.key));
  for (const Refund& r : refunds)
    engine::Log("coins: " + r.item + " was paid for on two devices; the second payment of " +
                std::to_string(std::int64_t(r.price)) + " coins is given back");
  // A trial merge the other way, on a copy: a change means our state before the merge held
  // something the cloud did not.
  VariableSet cloudAfter = cloud;
  if (cloudAfter.Merge(before)) changedSinceUpload_ = true;
  if (!memoryOnly_) WriteCopy();
}

void SyncedStore::WriteCopy() {
  const std::string text = local_.ToJson();
  // Never written larger than a load accepts: that copy would be refused at the next start.
  if (text.size() > kMaxCopyBytes) {
    // Logged once per spell of being too large; a copy that fits again rearms the message.
    if (!tooLarge_)
      engine::Log(file_.path() + ": the copy has grown to " + std::to_string(text.size()) +
                  " bytes, more than a load accepts; keeping the last copy on disk");
    tooLarge_ = true;
    return;
  }
  tooLarge_ = false;
  file_.Save(text);
}

}  // namespace platform
