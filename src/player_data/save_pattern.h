#pragma once
// The save pattern of every writer of synced variables: save now, and once more 1 second of game
// time later through the component's own ReSave (lost, with the second save, if the component is
// destroyed first). Each component keeps its ReSave to one line:
//   void ReSave() { player_data::SyncedVariables::Save(); }
#include "player_data/synced_variables.h"

namespace player_data {

template <class T>
void SaveAndReSave(T& component) {
  SyncedVariables::Save();
  component.Invoke(&T::ReSave, 1.0);
}

}  // namespace player_data
