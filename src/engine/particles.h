#pragma once
// Particle emitters: a rate, bursts, a start colour fading to an end colour, a picture and blend
// (the "material style"). Under a canvas they live in UI units and draw with the UI; elsewhere in
// world units, in world space, so a moving emitter leaves a trail.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy };

class ParticleSystem final : public Component {
 public:
  // Emission.
  float emissionRate = 10;  // particles per second while playing
  struct Burst {
    float time;
    int count;
  };
  std::vector<Burst> bursts;  // at these seconds into each cycle
  float duration = 1;
  bool loop = true;
  bool playOnAwake = true;
  // Each particle.
  Vec2 startLifetime{1, 1};  // min, max seconds
  Vec2 startSpeed{2, 4};
  Vec2 startSize{0.2f, 0.4f};
  float endSizeScale = 1;
  Color startColor;
  Color endColor = Color(1, 1, 1, 0);  // multiplies startColor over the life
  float direction = 90;                // degrees; 90 is up
  float spread = 360;                  // cone width in degrees
  float shapeRadius = 0;               // emit from within this circle
  Vec2 gravity;
  float drag = 0;  // fraction of speed lost per second
  // Drawing.
  std::string picture = "particle";
  BlendMode blend = BlendMode::Additive;
  int sortingOrder = 0;
  int maxParticles = 1000;
  bool useUnscaledTime = false;
  ParticleStopAction stopAction = ParticleStopAction::None;

  void Play();
  void Stop(bool clear = false);  // stops emitting; live particles finish unless cleared
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  void Awake() override;
  void Update() override;
  std::unique_ptr<Component> Clone() const override;

  // Appends the particles: `toPixels` maps the simulation space to pixels; sizes scale by
  // `sizeScale`.
  void AppendDraw(DrawList& list, const Affine& toPixels, float sizeScale) const;

 private:
  struct Particle {
    Vec2 pos, vel;
    float age, life, size;
    Color color;
  };
  Vec2 EmitterPosition() const;
  bool InUi() const;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool finishedHandled_ = true;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  size_t nextBurst_ = 0;
};

}  // namespace engine
