#include "shell/panel_reposition.h"

#include "engine/object.h"
#include "engine/world.h"

namespace shell {

// The pages stand side by side, one screen width apart, level with the first. Positions are the
// pages' local positions in the panel's space, canvas units; the screen's width in those units
// comes from the canvas, so a page is one screen wide on any phone.
void PanelReposition::Start() {
  const engine::Vec3 own = gameObject().transform.localPosition;
  const engine::ScreenInfo& screen = world().Screen();
  const auto* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  const float width =
      canvas ? canvas->SizeFor(screen.width, screen.height).x : static_cast<float>(screen.width);
  float x = own.x;
  for (engine::Image* page : {panel2.get(), panel3.get(), panel4.get()}) {
    x += width;
    if (page) page->gameObject().transform.localPosition = {x, own.y, 0};
  }
}

}  // namespace shell
