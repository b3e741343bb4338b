#pragma once
// Named animation clips (keyframed position, scale, rotation, alpha, fill amount, shown flag),
// played by name, and an animator: a small state machine of clips moved on by triggers.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

enum class AnimProperty {
  PositionX,
  PositionY,
  PositionZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  RotationX,
  RotationY,
  RotationZ,
  Alpha,       // the object's canvas group, else every graphic and sprite on it
  FillAmount,  // the object's image
  Active,      // shown while the value is above 0.5
};

enum class Ease { Linear, Smooth, Step };

struct Keyframe {
  float time;
  float value;
};

struct AnimationCurve {
  std::string path;  // child path from the animated object ("" = the object, "a/b" below it)
  AnimProperty property;
  std::vector<Keyframe> keys;  // in time order
  Ease ease = Ease::Linear;
  float Evaluate(float t) const;
};

enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct AnimationClip {
  std::string name;
  float length = 0;  // 0: the last key's time
  WrapMode wrap = WrapMode::Once;
  std::vector<AnimationCurve> curves;

  AnimationClip& Add(std::string path, AnimProperty property, std::vector<Keyframe> keys,
                     Ease ease = Ease::Smooth);
  float Length() const;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// Applies a clip to an object at a time, and reports whether the clip has run out.
void SampleClip(GameObject& root, const AnimationClip& clip, float t);
float WrapTime(const AnimationClip& clip, float t, bool* finished);

// Plays clips by name on its object (and children named by the curves' paths).
class Animation final : public Component {
 public:
  std::vector<ClipPtr> clips;
  std::string defaultClip;
  bool playAutomatically = false;
  bool useUnscaledTime = false;

  void AddClip(ClipPtr clip) { clips.push_back(std::move(clip)); }
  bool Play(const std::string& name);  // restarts it; false for an unknown name
  bool Play() { return Play(defaultClip); }
  void Stop();
  bool isPlaying() const { return current_ != nullptr; }
  bool IsPlaying(const std::string& name) const { return current_ && current_->name == name; }
  const AnimationClip* GetClip(const std::string& name) const;

  void Start() override;
  void Update() override;
  std::unique_ptr<Component> Clone() const override;

 private:
  const AnimationClip* current_ = nullptr;
  float time_ = 0;
};

class Animator final : public Component {
 public:
  struct State {
    std::string name;
    ClipPtr clip;      // may be null: an empty state
    std::string next;  // taken when the clip ends ("" stays)
  };
  struct Transition {
    std::string from;  // "" = from any state
    std::string trigger;
    std::string to;
  };
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::string entry;  // first state
  bool useUnscaledTime = false;

  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);
  const std::string& currentState() const { return state_; }
  float stateTime() const { return time_; }

  void Awake() override;
  void Update() override;
  std::unique_ptr<Component> Clone() const override;

 private:
  void Enter(const std::string& name);
  const State* Find(const std::string& name) const;
  std::string state_;
  std::vector<std::string> triggers_;
  float time_ = 0;
};

}  // namespace engine
