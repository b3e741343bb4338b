/*
 * Simulates short-lived particles on the CPU and turns them into quads. Play resets the emission
 * clock; each Update then ages and moves what exists, emits new particles from the rate and the
 * bursts, and runs the stop action once emission has ended and the last particle is gone.
 * Positions are stored in the emitter's outer space, world or canvas units, so particles already
 * out do not follow a moving emitter.
 */
#include "engine/particles.h"

#include <cmath>

#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

std::unique_ptr<Component> ParticleSystem::Clone() const {
  auto p = std::make_unique<ParticleSystem>(*this);
  p->particles_.clear();
  p->playing_ = false;
  // Marked as handled so that a copy that has not played yet does not run its stop action on its
  // first Update.
  p->finishedHandled_ = true;
  return p;
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  finishedHandled_ = false;
  cycleTime_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
}

// Without `clear` the particles live out their time, and the stop action waits for the last one.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

bool ParticleSystem::InUi() const { return gameObject().Root().GetComponent<Canvas>() != nullptr; }

Vec2 ParticleSystem::EmitterPosition() const {
  if (!InUi()) return gameObject().Position().XY();
  Vec2 corners[4];
  World& w = world();
  if (!w.Ui().ScreenCorners(gameObject(), corners)) return {};
  const Canvas* canvas = gameObject().Root().GetComponent<Canvas>();
  const float s = canvas->ScaleFor(w.Screen().width, w.Screen().height);
  const Vec2 centrePx = (corners[0] + corners[2]) * 0.5f;
  // Pixels become canvas units with y flipped: a centre at (400, 280) on a screen 1080 high with
  // scale 2 gives (200, 400).
  return {centrePx.x / s, (w.Screen().height - centrePx.y) / s};
}

void ParticleSystem::Emit(int count) {
  Random& rng = world().EffectsRng();
  const Vec2 origin = EmitterPosition();
  // Particles beyond maxParticles are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    // The spread is centred on the direction: 90 with a spread of 30 gives 75 to 105 degrees.
    const float angle = (direction + rng.Range(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
    const float speed = rng.Range(startSpeed.x, startSpeed.y);
    p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.pos = origin;
    if (shapeRadius > 0) {
      // The square root evens out the density over the disc; a plain random radius would crowd the
      // centre.
      const float a = rng.Range(0.f, 6.2831853f), r = shapeRadius * std::sqrt(rng.Value());
      p.pos += Vec2{std::cos(a) * r, std::sin(a) * r};
    }
    p.age = 0;
    // The lower limit keeps the division by life in AppendDraw away from zero.
    p.life = std::max(0.01f, rng.Range(startLifetime.x, startLifetime.y));
    p.size = rng.Range(startSize.x, startSize.y);
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const TimeState& t = Time();
  const float dt = static_cast<float>(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.vel += gravity * dt;
    // The factor stops at 0, so strong drag halts a particle instead of reversing it: drag 5 with
    // dt 0.3 would give -0.5.
    if (drag > 0) p.vel = p.vel * std::max(0.f, 1.f - drag * dt);
    p.pos += p.vel * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

  if (playing_) {
    // Carries the fraction between frames: a rate of 30 at 60 frames a second adds 0.5 each time,
    // so one particle comes every second frame.
    emitDebt_ += emissionRate * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= n;
    if (n > 0) Emit(n);
    cycleTime_ += dt;
    // Stops at the first burst not yet due, so the list must be sorted by time.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_)
      Emit(bursts[nextBurst_++].count);
    if (cycleTime_ >= duration) {
      if (loop) {
        // Keeps the overshoot so that loops do not drift: 1.02 with a duration of 1 restarts at
        // 0.02.
        cycleTime_ -= duration;
        nextBurst_ = 0;
      } else
        playing_ = false;
    }
  }
  if (!playing_ && particles_.empty() && !finishedHandled_) {
    finishedHandled_ = true;
    if (stopAction == ParticleStopAction::Disable)
      gameObject().SetActive(false);
    else if (stopAction == ParticleStopAction::Destroy)
      world().Destroy(gameObject());
  }
}

void ParticleSystem::AppendDraw(DrawList& list, const Affine& toPixels, float sizeScale) const {
  for (const auto& p : particles_) {
    const float k = p.age / p.life;
    // endColor is a tint on the particle's own colour, not a replacement for it.
    const Color c = Color::Lerp(p.color, p.color * endColor, k);
    const float half = 0.5f * p.size * (1 + (endSizeScale - 1) * k) * sizeScale;
    // Only the centre goes through the map; the quad stays axis-aligned and takes its size from
    // sizeScale.
    const Vec2 centre = toPixels.Apply(p.pos);
    const Vec2 corners[4] = {{centre.x - half, centre.y - half},
                             {centre.x + half, centre.y - half},
                             {centre.x + half, centre.y + half},
                             {centre.x - half, centre.y + half}};
    list.AddQuad(picture, blend, corners, c);
  }
}

}  // namespace engine
