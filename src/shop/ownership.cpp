/*
 * Finds the catalogue entry for a display name first, then reads or sets the synced flag under
 * that entry's key.
 */
#include "shop/ownership.h"

#include "player_data/synced_variables.h"
#include "shop/catalogue.h"

namespace shop {

using player_data::SyncedVariables;

int GetSpaceShip(const std::string& name) {
  const SkinEntry* skin = FindSkin(name);
  return skin ? SyncedVariables::GetFlag(skin->key) : 0;
}

void SetSpaceShip(const std::string& name) {
  const SkinEntry* skin = FindSkin(name);
  if (!skin) return;
  // The flag is set before the save so that the save includes it. The save runs even if the flag
  // was already 1.
  SyncedVariables::SetFlag(skin->key, 1);
  SyncedVariables::Save();
}

int GetShockwave(const std::string& name) {
  const ShockwaveEntry* colour = FindShockwave(name);
  return colour ? SyncedVariables::GetFlag(colour->key) : 0;
}

void SetShockwave(const std::string& name) {
  const ShockwaveEntry* colour = FindShockwave(name);
  if (!colour) return;
  SyncedVariables::SetFlag(colour->key, 1);
  SyncedVariables::Save();
}

}  // namespace shop
