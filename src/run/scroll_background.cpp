/*
 * Derives the offset from total game time, not frame by frame: speed 0.2 gives 2 after 10 s.
 */
#include "run/scroll_background.h"

#include "engine/object.h"
#include "engine/world.h"

namespace run {

void ScrollBackground::Start() { renderer_ = gameObject().GetComponent<engine::SpriteRenderer>(); }

void ScrollBackground::Update() {
  if (renderer_) renderer_->textureOffset = {0, static_cast<float>(Time().time) * speed};
}

}  // namespace run
