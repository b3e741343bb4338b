// After a ranked run, until the full result screen exists: the best and the last score, a button
// into the next run and one back to the title. The back key leads to the title too.
#include "engine/render.h"
#include "engine/ui.h"
#include "run/high_score.h"
#include "scenes/kit.h"
#include "scenes/scenes.h"
#include "shell/level_loader_script.h"
#include "shell/sfx_player.h"

namespace scenes {
namespace {

using engine::Anchor;
using engine::Color;

class GameOverController final : public engine::Behaviour<GameOverController> {
 public:
  shell::LevelLoaderScript* loader = nullptr;
  shell::SFXPlayer* sfx = nullptr;
  void Update() override {
    if (world().Input().BackKeyDown()) Home();
  }
  void PlayAgain() { Go("Game"); }
  void Home() { Go("StartMenu"); }
  void RemapReferences(const engine::ObjectMap& map) override {
    map.Remap(loader);
    map.Remap(sfx);
  }

 private:
  void Go(const char* scene) {
    if (leaving_) return;
    leaving_ = true;
    if (sfx) sfx->PlayButtonSFX();
    if (loader) loader->LoadNextLevel(scene, 0);
  }
  bool leaving_ = false;
};

}  // namespace

void BuildGameOver(engine::Scene& scene) {
  auto& camObj = scene.Create("Main Camera");
  camObj.tag = "MainCamera";
  camObj.transform.localPosition = {0, 0, -10};
  auto& cam = camObj.AddComponent<engine::Camera>();
  cam.orthographicSize = 16;
  cam.backgroundColor = Color(0.02f, 0.02f, 0.06f, 1);
  kit::MakeSprite(scene, "Background", "starfield", {0, 0, 5}, {20, 40}, -10);

  auto& sfx = scene.Create("SFXPlayer").AddComponent<shell::SFXPlayer>();
  sfx.buttonSFX = "button";
  shell::LevelLoaderScript& loader = MakeLevelLoader(scene);

  auto& canvas = kit::MakeCanvas(scene, "Canvas");
  auto& panel = kit::UiElement(scene, "ResultPanel", canvas, Anchor::Center, {0, 220}, {860, 760});
  kit::AddImage(panel, "panel", Color(0.85f, 0.9f, 1, 0.95f));
  auto& best = kit::UiElement(scene, "HighScore", panel, Anchor::Top, {0, -90}, {760, 260});
  auto& bestText = kit::AddLabel(best, "High Score\n0", 84, Color::Rgba255(255, 222, 120), true);
  bestText.shadow = true;
  auto& last = kit::UiElement(scene, "ObtainedScore", panel, Anchor::Bottom, {0, 110}, {760, 260});
  auto& lastText = kit::AddLabel(last, "Score\n0", 84, Color::White(), true);
  lastText.shadow = true;
  auto& hs = panel.AddComponent<run::HighScore>();
  hs.highScoreText = &bestText;
  hs.obtainedScoreText = &lastText;

  auto& controller = scene.Create("GameOverController").AddComponent<GameOverController>();
  controller.loader = &loader;
  controller.sfx = &sfx;
  auto& play = kit::MakeButton(scene, "PlayButton", canvas, Anchor::Bottom, {0, 520}, {620, 190}, "Play again",
                               "button", 76, kit::kButtonGreen);
  play.Bind(controller.gameObject(), &GameOverController::PlayAgain);
  auto& home = kit::MakeButton(scene, "HomeButton", canvas, Anchor::Bottom, {0, 300}, {460, 150}, "Home");
  home.Bind(controller.gameObject(), &GameOverController::Home);
}

}  // namespace scenes
