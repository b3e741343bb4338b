#include "shell/panel_reposition.h"

#include "engine/object.h"
#include "engine/world.h"

namespace shell {

// Positions are the pages' local positions: the pages are siblings on the panel, so that is the
// panel's coordinate space (UI units on the canvas).
void PanelReposition::Start() {
  const engine::Vec3 own = gameObject().transform.localPosition;
  const float x = own.x, y = own.y;
  auto place = [](engine::Image* page, float px, float py) {
    if (page) page->gameObject().transform.localPosition = {px, py, 0};
  };
  place(panel2, 4 * x, static_cast<float>(world().Screen().height));
  const float x2 = panel2 ? panel2->gameObject().transform.localPosition.x : 4 * x;
  place(panel3, x2 + x, y);
  const float x3 = panel3 ? panel3->gameObject().transform.localPosition.x : x2 + x;
  place(panel4, x3 + 2 * x, y);
}

}  // namespace shell
