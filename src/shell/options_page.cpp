/*
 * Runs the options page on options_, a working copy of the saved settings that is reloaded at each
 * opening. Volume, flash and key changes edit that copy and go through Commit, which saves,
 * applies and redraws. Rebinding spans frames: StartCapture sets capturing_, Update waits for a
 * key, and CaptureKey accepts or refuses it. Outside a capture, Update lets the back key close the
 * page.
 */
#include "shell/options_page.h"

#include <algorithm>
#include <utility>

#include "engine/world.h"
#include "screen_base/sfx_player.h"

namespace shell {
namespace {

using Action = OptionsPage::Action;

// Points into the given bindings, so a write through the result rebinds the key. Action::None
// gives null; callers that dereference unchecked must pass a real action.
std::string* Slot(engine::KeyBindings& k, Action a) {
  switch (a) {
    case Action::Left:
      return &k.left;
    case Action::Right:
      return &k.right;
    case Action::Back:
      return &k.back;
    case Action::Pause:
      return &k.pause;
    case Action::None:
      break;
  }
  return nullptr;
}

const char* ActionName(Action a) {
  switch (a) {
    case Action::Left:
      return "Left";
    case Action::Right:
      return "Right";
    case Action::Back:
      return "Back";
    case Action::Pause:
      return "Pause";
    case Action::None:
      break;
  }
  return "";
}

void SetText(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

void OptionsPage::Awake() {
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<screen_base::SFXPlayer>();
  options_ = player_data::Options::Load();
  Show();
}

void OptionsPage::OpenOptions() {
  options_ = player_data::Options::Load();
  capturing_ = Action::None;
  SetText(statusText, "");
  Show();
  if (OptionsPanel) OptionsPanel->SetActive(true);
  PlayButton();
}

void OptionsPage::CloseOptions() {
  capturing_ = Action::None;
  if (OptionsPanel) OptionsPanel->SetActive(false);
  PlayButton();
}

// The member pointer picks which volume changes; negative steps lower it, and the clamp holds it
// between 0 and kMaxVolume.
void OptionsPage::ChangeVolume(int player_data::Options::*volume, int steps) {
  int& v = options_.*volume;
  v = std::clamp(v + steps * player_data::Options::kVolumeStep, 0,
                 player_data::Options::kMaxVolume);
  Commit();
  PlayButton();  // at the new effects volume, so the change is heard as it is made
}

void OptionsPage::ToggleFewerFlashes() {
  options_.fewerFlashes = !options_.fewerFlashes;
  Commit();
  PlayButton();
}

void OptionsPage::StartCapture(Action action) {
  capturing_ = action;
  // Remembered so that Update ignores keys from this same frame, such as the one that pressed the
  // button.
  captureFrame_ = Time().frameCount;
  SetText(statusText, std::string("Press a key for ") + ActionName(action));
  Show();
  PlayButton();
}

bool OptionsPage::CaptureKey(const std::string& physical) {
  // Capture ends before any check, so a refused key also leaves capture mode and Show puts the old
  // binding back in place of the dots.
  const Action action = std::exchange(capturing_, Action::None);
  std::string* slot = Slot(options_.keys, action);
  if (!slot || physical.empty()) return false;
  if (player_data::ReservedKey(physical)) {
    SetText(statusText, physical + " moves through the menus");
    Show();
    return false;
  }
  // With Left on A and Right on D, capturing D for Left is refused as taken by Right, while A
  // passes because the action's own slot is skipped.
  for (Action other : {Action::Left, Action::Right, Action::Back, Action::Pause}) {
    if (other == action || *Slot(options_.keys, other) != physical) continue;
    SetText(statusText, physical + " is taken by " + ActionName(other));
    Show();
    return false;
  }
  *slot = physical;
  SetText(statusText, std::string(ActionName(action)) + " is now " + physical);
  Commit();
  return true;
}

void OptionsPage::ResetKeys() {
  capturing_ = Action::None;
  options_.keys = engine::KeyBindings{};
  SetText(statusText, "Keys reset");
  Commit();
  PlayButton();
}

void OptionsPage::Update() {
  engine::InputState& input = world().Input();
  if (!OptionsPanel || !OptionsPanel->activeSelf()) return;
  if (capturing_ != Action::None) {
    const std::string pressed = input.PhysicalKeyDown();
    if (pressed.empty() || Time().frameCount == captureFrame_) return;
    // The key is the answer, whatever it is bound to now: it does nothing else this frame.
    if (input.BackKeyDown()) input.ConsumeBackKey();
    CaptureKey(pressed);
    // Returning here keeps a captured back key from also closing the page.
    return;
  }
  if (input.TakeBackKey(this)) CloseOptions();
}

// While open the page holds the back key, so the settings panel and the menu under it leave the
// press to it.
void OptionsPage::LateUpdate() {
  engine::InputState& input = world().Input();
  if (OptionsPanel && OptionsPanel->activeSelf())
    input.HoldBackKey(this, Watch());
  else
    input.ReleaseBackKey(this);
}

// LateUpdate no longer runs to release the hold once the page is destroyed.
void OptionsPage::OnDestroy() { world().Input().ReleaseBackKey(this); }

void OptionsPage::Commit() {
  options_.Save();
  options_.Apply(world());
  Show();
}

void OptionsPage::Show() {
  const auto volume = [](engine::Text* text, engine::Image* fill, int v) {
    SetText(text, std::to_string(v));
    // The cast avoids integer division, which would show every volume below the maximum as an
    // empty bar.
    if (fill) fill->fillAmount = static_cast<float>(v) / player_data::Options::kMaxVolume;
  };
  volume(musicValue, musicFill, options_.musicVolume);
  volume(effectsValue, effectsFill, options_.effectsVolume);
  SetText(flashesText, options_.fewerFlashes ? "On" : "Off");
  const auto key = [this](engine::Text* t, Action a) {
    SetText(t, capturing_ == a ? "..." : *Slot(options_.keys, a));
  };
  key(leftKey, Action::Left);
  key(rightKey, Action::Right);
  key(backKey, Action::Back);
  key(pauseKey, Action::Pause);
}

void OptionsPage::PlayButton() {
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
}

}  // namespace shell
