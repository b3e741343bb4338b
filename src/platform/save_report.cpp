/*
 * Gathers the synced variables from the first device copy that parses, merges the cloud slot into
 * them, adds the stored settings and returns it all as JSON text. The cloud slot is used only
 * after its database passes a quick check, and how that went is told in the "cloud" field. Trouble
 * with the device and settings copies goes into the notes instead. The merge has to come before
 * the variables are listed, since the "synced" part is read from the merged set.
 */
#include "platform/save_report.h"

#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/local_settings.h"
#include "platform/safe_file.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;  // keeps the schema order in the report

// The first of the two copies that parses, without setting anything aside.
bool ReadCopy(const std::string& path, const std::function<bool(const std::string&)>& parse,
              Json& notes) {
  for (const std::string& file : {path, path + ".bak"}) {
    std::string text, error;
    const ReadStatus status = ReadWholeFile(file, &text, &error);
    // A missing copy adds no note. A bad main copy does, even when the backup then parses.
    if (status == ReadStatus::Missing) continue;
    if (status == ReadStatus::Ok && parse(text)) return true;
    notes.push_back(file + (status == ReadStatus::Ok ? " is damaged" : ": " + error));
  }
  return false;
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The first row of `sql` as text; false with SQLite's reason when there is none.
bool FirstText(sqlite3* db, const char* sql, std::string* text, std::string* error) {
  sqlite3_stmt* st = nullptr;
  bool ok = false;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    const auto* p = sqlite3_column_text(st, 0);
    *text = p ? reinterpret_cast<const char*>(p) : "";
    ok = true;
  }
  // Taken before the finalize, while the message still belongs to this statement.
  if (!ok) *error = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return ok;
}

// The same test the game makes before it uses the database, so the report never shows as merged a
// database that the game would set aside.
bool ReadCloudSlot(const std::string& databasePath, std::string* slot, std::string* error,
                   bool* damaged) {
  std::error_code ec;
  const auto status = std::filesystem::status(databasePath, ec);
  if (ec || !std::filesystem::exists(status)) {
    *error = "no services database at " + databasePath;
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    *error = databasePath + " is not a regular file";
    return false;
  }
  sqlite3* db = nullptr;
  bool ok = false;
  // Without the create flag, a file that is gone by now fails to open instead of appearing as a
  // new database.
  if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    std::string check;
    if (!FirstText(db, "PRAGMA quick_check", &check, error) || check != "ok") {
      // The low byte is the primary code: an extended 267 (SQLITE_CORRUPT_VTAB) becomes 11,
      // SQLITE_CORRUPT. A check that returned findings means damage whatever the code is; one that
      // returned nothing means damage only for the two codes below, so a locked database counts as
      // unread, not damaged.
      const int code = sqlite3_errcode(db) & 0xff;
      *damaged = check.empty() ? code == SQLITE_CORRUPT || code == SQLITE_NOTADB : true;
      if (!check.empty()) *error = check;
      *error = OneLine(*error);
      sqlite3_close(db);
      return false;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT data FROM cloud_save WHERE id = 1", -1, &st, nullptr) ==
        SQLITE_OK) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) {
        const auto* p = sqlite3_column_text(st, 0);
        *slot = p ? reinterpret_cast<const char*>(p) : "";
        ok = true;
      } else if (rc == SQLITE_DONE) {
        // No row is a success with an empty slot, which the report shows as "empty", as it does a
        // NULL in the column.
        slot->clear();
        ok = true;
      }
    }
    if (!ok) *error = OneLine(sqlite3_errmsg(db));
    sqlite3_finalize(st);
  } else {
    *error = db ? sqlite3_errmsg(db) : "cannot open";
  }
  // A failed open can still leave a handle to release; closing null does nothing.
  sqlite3_close(db);
  return ok;
}

}  // namespace

std::string SaveReport(const Schema& schema, const std::string& syncedPath,
                       const std::string& settingsPath, const std::string& databasePath) {
  Json notes = Json::array();
  VariableSet local(schema, "");
  if (!ReadCopy(
          syncedPath, [&](const std::string& t) { return local.FromJson(t); }, notes))
    notes.push_back("no device copy of the synced variables: defaults shown");

  std::string slot, error;
  std::string cloud = "merged";
  // ReadCloudSlot sets this only when the quick check fails, so it needs a value for the other
  // failures.
  bool damaged = false;
  if (!ReadCloudSlot(databasePath, &slot, &error, &damaged)) {
    cloud =
        damaged
            ? "damaged database, not merged (the game sets it aside and starts a new one): " + error
            : "not read (" + error + ")";
  } else if (slot.empty()) {
    cloud = "empty";
  } else {
    // Parsed into a set of its own, so a slot that fails to parse leaves the device's values as
    // they were.
    VariableSet fromCloud(schema, "");
    if (fromCloud.FromJson(slot))
      local.Merge(fromCloud);
    else
      cloud = "damaged, not merged";
  }

  Json synced = Json::object();
  for (const VariableDef& def : schema.defs()) {
    const double v = local.Get(def.key);
    switch (def.type) {
      case VariableType::Int:
        synced[def.key] = local.GetInt(def.key);
        break;
      case VariableType::Float:
        // Narrowed to float precision: 0.1 is printed as 0.10000000149011612.
        synced[def.key] = static_cast<float>(v);
        break;
      case VariableType::Bool:
        synced[def.key] = v != 0;
        break;
      case VariableType::Currency:
        synced[def.key] = local.Currency(def.key);
        break;
    }
  }

  Json settings = Json::object();
  LocalSettings store("");
  if (ReadCopy(
          settingsPath, [&](const std::string& t) { return store.LoadFromText(t); }, notes)) {
    const Json stored = Json::parse(store.ToJson(), nullptr, false);
    const Json values = stored.value("values", Json::object());  // a named copy outlives the loop
    // An entry without a "value" member is shown as null.
    for (const auto& [key, e] : values.items()) settings[key] = e.value("value", Json());
  }

  Json report = Json::object();
  report["device"] = local.deviceId();
  report["cloud"] = cloud;
  report["synced"] = synced;
  report["settings"] = settings;
  report["notes"] = notes;
  // Bytes that are not valid UTF-8, in a path for example, become the replacement character; the
  // default handler would throw.
  return report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace platform
