#pragma once
// The card that shows a ship won by a video: its picture and its name, and the choice to fly it
// at once or later. It comes when the video's reward does, over whatever the screen shows then.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace progression {

class SkinWonCard final : public engine::Behaviour<SkinWonCard> {
 public:
  engine::Ref<engine::Image> ship;  // scene: shows the ship won
  engine::Ref<engine::Text> name;   // scene: names it
  std::string skin;                 // the ship on show

  void Show(const std::string& won);
  void Equip();  // flies it from the next run on, and closes the card
  void Close();
};

}  // namespace progression
