/*
 * Moves objects by sampling keyframed clips. Each Update of a running clip adds the frame's time,
 * WrapTime folds it into the clip's length, and SampleClip evaluates the curves there and writes
 * each value to the object its path names. Animation plays one clip by name until it runs out or
 * is stopped; Animator runs the clip of its current state and changes state on a trigger or at the
 * clip's end. Both apply the first pose as soon as a clip starts, without waiting for Update.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The returns above leave t strictly between the first and last key, so hi and the key before it
  // both exist. Of several keys at the same time the last becomes lo, which makes the value jump
  // there.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float v, const Keyframe& k) { return v < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  float u = span > 0 ? (t - lo->time) / span : 1.f;
  switch (ease) {
    case Ease::Step:
      u = 0;
      break;
    case Ease::Smooth:
      // Eases in and out: a quarter of the way, u = 0.25, becomes 0.0625 * 2.5 = 0.156.
      u = u * u * (3 - 2 * u);
      break;
    case Ease::Linear:
      break;
  }
  return lo->value + (hi->value - lo->value) * u;
}

AnimationClip& AnimationClip::Add(std::string path, AnimProperty property,
                                  std::vector<Keyframe> keys, Ease ease) {
  curves.push_back({std::move(path), property, std::move(keys), ease});
  return *this;
}

float AnimationClip::Length() const {
  if (length > 0) return length;
  float end = 0;
  for (auto& c : curves)
    if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
  return end;
}

float WrapTime(const AnimationClip& clip, float t, bool* finished) {
  const float len = clip.Length();
  *finished = false;
  // A clip without length ends here, as fmod by 0 would give NaN.
  if (len <= 0) {
    *finished = clip.wrap == WrapMode::Once;
    return 0;
  }
  switch (clip.wrap) {
    case WrapMode::Once:
      if (t >= len) {
        *finished = true;
        return len;
      }
      return t;
    case WrapMode::ClampForever:
      return std::min(t, len);
    case WrapMode::Loop:
      return std::fmod(t, len);
    case WrapMode::PingPong: {
      // The way back mirrors the way out: with len 2, t = 3 gives m = 3 and a result of 1.
      const float m = std::fmod(t, 2 * len);
      return m <= len ? m : 2 * len - m;
    }
  }
  return t;
}

namespace {
void Apply(GameObject& o, AnimProperty p, float v) {
  Transform& t = o.transform;
  switch (p) {
    case AnimProperty::PositionX:
      t.localPosition.x = v;
      break;
    case AnimProperty::PositionY:
      t.localPosition.y = v;
      break;
    case AnimProperty::PositionZ:
      t.localPosition.z = v;
      break;
    case AnimProperty::ScaleX:
      t.localScale.x = v;
      break;
    case AnimProperty::ScaleY:
      t.localScale.y = v;
      break;
    case AnimProperty::ScaleZ:
      t.localScale.z = v;
      break;
    case AnimProperty::RotationX:
      t.localEulerAngles.x = v;
      break;
    case AnimProperty::RotationY:
      t.localEulerAngles.y = v;
      break;
    case AnimProperty::RotationZ:
      t.localEulerAngles.z = v;
      break;
    case AnimProperty::Alpha:
      // A canvas group takes the alpha alone; the colours of the object's graphics stay as they
      // are.
      if (auto* g = o.GetComponent<CanvasGroup>()) {
        g->alpha = v;
        break;
      }
      for (auto& c : o.components()) {
        if (auto* gr = dynamic_cast<Graphic*>(c.get()))
          gr->color.a = v;
        else if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()))
          sr->color.a = v;
      }
      break;
    case AnimProperty::FillAmount:
      if (auto* img = o.GetComponent<Image>()) img->fillAmount = v;
      break;
    case AnimProperty::Active:
      o.SetActive(v > 0.5f);
      break;
  }
}
}  // namespace

void SampleClip(GameObject& root, const AnimationClip& clip, float t) {
  // Curves apply in order, so the later of two on one property wins; a path that finds no child is
  // skipped.
  for (auto& c : clip.curves) {
    GameObject* target = c.path.empty() ? &root : root.Find(c.path);
    if (target) Apply(*target, c.property, c.Evaluate(t));
  }
}

// ---------------------------------------------------------------- Animation

std::unique_ptr<Component> Animation::Clone() const {
  auto a = std::make_unique<Animation>(*this);
  // Left set, it would make the copy look as if it were playing, and the copy's Start would skip
  // the automatic play.
  a->current_ = nullptr;
  a->time_ = 0;
  return a;
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
  for (auto& c : clips)
    if (c && c->name == name) return c.get();
  return nullptr;
}

bool Animation::Play(const std::string& name) {
  const AnimationClip* clip = GetClip(name);
  if (!clip) return false;
  current_ = clip;
  time_ = 0;
  SampleClip(gameObject(), *clip, 0);
  return true;
}

void Animation::Stop() { current_ = nullptr; }

void Animation::Start() {
  // A clip played before Start is not replaced by the default one.
  if (playAutomatically && !current_) Play();
}

void Animation::Update() {
  if (!current_) return;
  const TimeState& t = Time();
  time_ += static_cast<float>(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  bool finished = false;
  const AnimationClip* clip = current_;
  const float at = WrapTime(*clip, time_, &finished);
  SampleClip(gameObject(), *clip, at);
  // Sampling can show or hide objects and so run hooks that play another clip here; that one must
  // not be cleared.
  if (finished && current_ == clip) current_ = nullptr;
}

// ---------------------------------------------------------------- Animator

std::unique_ptr<Component> Animator::Clone() const {
  auto a = std::make_unique<Animator>(*this);
  a->state_.clear();
  a->triggers_.clear();
  a->time_ = 0;
  return a;
}

const Animator::State* Animator::Find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Awake() { Enter(entry); }

void Animator::Enter(const std::string& name) {
  state_ = name;
  time_ = 0;
  if (const State* s = Find(name); s && s->clip) SampleClip(gameObject(), *s->clip, 0);
}

void Animator::SetTrigger(const std::string& trigger) {
  if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end())
    triggers_.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) { std::erase(triggers_, trigger); }

void Animator::Update() {
  // A trigger is used up by the transition it fires; others wait for a state that takes them.
  for (auto it = triggers_.begin(); it != triggers_.end(); ++it) {
    const Transition* fire = nullptr;
    // The first matching transition in list order wins, and at most one trigger fires per Update.
    for (auto& tr : transitions)
      if (tr.trigger == *it && (tr.from.empty() || tr.from == state_)) {
        fire = &tr;
        break;
      }
    if (fire) {
      const std::string to = fire->to;
      // Erased before Enter, whose sampling can run hooks that set triggers and so invalidate the
      // iterator.
      triggers_.erase(it);
      Enter(to);
      break;
    }
  }
  const State* s = Find(state_);
  if (!s || !s->clip) return;
  const TimeState& t = Time();
  time_ += static_cast<float>(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  bool finished = false;
  const float at = WrapTime(*s->clip, time_, &finished);
  SampleClip(gameObject(), *s->clip, at);
  // The time is compared with the length because WrapTime reports an end for Once alone: a
  // ping-pong clip of length 1 with a next state leaves after its way out, at time 1.
  if (time_ >= s->clip->Length() && !s->next.empty() && s->clip->wrap != WrapMode::Loop)
    Enter(s->next);
}

}  // namespace engine
