#include "run/flash_limit.h"

#include <algorithm>
#include <deque>

#include "engine/animation.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "player_data/options.h"

namespace run {
namespace {

std::deque<double> g_starts;  // real times of the flashes started in the last second

void SoftenParticles(engine::GameObject& o) {
  if (auto* ps = o.GetComponent<engine::ParticleSystem>()) {
    ps->startColor.a *= FlashLimit::kExplosionLight;
    ps->blend = engine::BlendMode::Alpha;
  }
  for (engine::GameObject* child : o.children()) SoftenParticles(*child);
}

void CapAlpha(engine::GameObject& o, float limit) {
  for (auto& c : o.components()) {
    if (auto* g = dynamic_cast<engine::Graphic*>(c.get()))
      g->color.a = std::min(g->color.a, limit);
    else if (auto* s = dynamic_cast<engine::SpriteRenderer*>(c.get()))
      s->color.a = std::min(s->color.a, limit);
  }
  for (engine::GameObject* child : o.children()) CapAlpha(*child, limit);
}

}  // namespace

bool FlashLimit::MayStart(double realTime) {
  if (!player_data::FewerFlashes()) return true;
  // A new world's clock starts again at 0.
  if (!g_starts.empty() && g_starts.back() > realTime) g_starts.clear();
  while (!g_starts.empty() && g_starts.front() <= realTime - 1.0) g_starts.pop_front();
  if (static_cast<int>(g_starts.size()) >= kPerSecond) return false;
  g_starts.push_back(realTime);
  return true;
}

void FlashLimit::ForgetStarts() { g_starts.clear(); }

void FlashLimit::Awake() {
  if (!player_data::FewerFlashes()) return;
  if (!fullScreen) {
    SoftenParticles(gameObject());
    return;
  }
  // Capped as soon as it exists: a flash spawned during a frame is drawn in that frame, before
  // its first update. One that plays on its own (the hit flash) asks here whether it may; one
  // played again and again (the enemy flash) asks before each play.
  if (gameObject().GetComponent<engine::Animation>() &&
      gameObject().GetComponent<engine::Animation>()->playAutomatically)
    dark_ = !MayStart(Time().realtimeSinceStartup);
  Cap();
}

void FlashLimit::LateUpdate() {
  if (fullScreen && player_data::FewerFlashes()) Cap();
}

void FlashLimit::Cap() { CapAlpha(gameObject(), dark_ ? 0.f : kMaxAlpha); }

}  // namespace run
