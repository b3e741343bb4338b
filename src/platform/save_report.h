#pragma once
// A readable picture of a player's data, for `orbelia --print-save`. Reads files only: nothing is
// written, moved or repaired.
#include <string>

#include "platform/variables.h"

namespace platform {

// The device's copy in `syncedPath` merged with the cloud slot of `databasePath` (when it can be
// read), and the settings store in `settingsPath`, as indented JSON. Notes on what could not be
// read go into the "notes" list of the report.
std::string SaveReport(const Schema& schema, const std::string& syncedPath,
                       const std::string& settingsPath, const std::string& databasePath);

}  // namespace platform
