#pragma once
// Ownership of skins and shockwave colours by display name: the synced flag of the catalogue entry.
// Any other name reads as not owned and is never written.
#include <string>

namespace shop {

int GetSpaceShip(const std::string& name);
void SetSpaceShip(const std::string& name);  // flag 1 and a save
int GetShockwave(const std::string& name);
void SetShockwave(const std::string& name);

}  // namespace shop
