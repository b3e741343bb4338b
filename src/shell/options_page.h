#pragma once
// The options page, reached from the settings panel: the music and effects volumes, fewer
// flashes, and the keys for left, right, back and pause. Every change is heard or seen at once
// and kept in the settings store.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "player_data/options.h"

namespace screen_base {
class SFXPlayer;
}

namespace shell {

class OptionsPage final : public engine::Behaviour<OptionsPage> {
 public:
  enum class Action { None, Left, Right, Back, Pause };

  engine::Ref<engine::GameObject> OptionsPanel;  // scene
  engine::Ref<engine::Text> musicValue, effectsValue;
  engine::Ref<engine::Image> musicFill, effectsFill;
  engine::Ref<engine::Text> flashesText;
  engine::Ref<engine::Text> leftKey, rightKey, backKey, pauseKey;
  engine::Ref<engine::Text> statusText;       // a word on the last key press
  engine::Ref<engine::GameObject> SFXPlayer;  // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void OpenOptions();
  void CloseOptions();
  void MusicDown() { ChangeVolume(&player_data::Options::musicVolume, -1); }
  void MusicUp() { ChangeVolume(&player_data::Options::musicVolume, +1); }
  void EffectsDown() { ChangeVolume(&player_data::Options::effectsVolume, -1); }
  void EffectsUp() { ChangeVolume(&player_data::Options::effectsVolume, +1); }
  void ToggleFewerFlashes();
  void RebindLeft() { StartCapture(Action::Left); }
  void RebindRight() { StartCapture(Action::Right); }
  void RebindBack() { StartCapture(Action::Back); }
  void RebindPause() { StartCapture(Action::Pause); }
  void ResetKeys();

  // Binds the key being captured to `physical`. False, with the word shown, when another action
  // or the menus already use it.
  bool CaptureKey(const std::string& physical);
  Action capturing() const { return capturing_; }
  const player_data::Options& options() const { return options_; }

 private:
  void ChangeVolume(int player_data::Options::*volume, int steps);
  void StartCapture(Action action);
  void Commit();
  void Show();
  void PlayButton();
  player_data::Options options_;
  Action capturing_ = Action::None;
  long captureFrame_ =
      -1;  // the key that started a capture (Enter on the button) is not its answer
};

}  // namespace shell
