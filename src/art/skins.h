#pragma once
// The player's ship skins as ship designs, by the display name the shop shows. Each skin has
// a top view ("<name>") and a view from below ("<name> underside").
#include <string>
#include <vector>

#include "art/library.h"
#include "art/ship.h"

namespace art {

struct ShipSkin {
  std::string name;    // display name, e.g. "Third Eye BO"
  std::string family;  // skins of one family share a silhouette and differ in colour
  ShipDesign design;
};

// "Default" first, then every skin the shop sells.
const std::vector<ShipSkin>& ShipSkins();
// nullptr for an unknown name.
const ShipSkin* FindShipSkin(const std::string& name);

}  // namespace art
