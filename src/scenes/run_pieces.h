#pragma once
// The parts of a run screen that the ranked run and the career level build alike, in the order a
// builder makes them: the effects, the shots and pick-ups, the heads-up display, the ship, the lane
// controls, the removers, the revive offer, the pause and the ship's component. Where a part holds
// the run's own components (mover, translator, offer, ship) it takes their classes.
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/movement_controller.h"
#include "run/swipe_manager.h"
#include "scenes/kit.h"
#include "scenes/run_parts.h"
#include "screen_base/level_loader_script.h"
#include "screen_base/sfx_player.h"
#include "shop/catalogue.h"

namespace scenes::parts {

struct RunStage;

using engine::Anchor;
using engine::Color;
using engine::GameObject;

// The run's one-shot effects: the explosions of each kind of hit, the bursts and the flash.
struct Effects {
  GameObject* enemyExplosion = nullptr;
  GameObject* zuborExplosion = nullptr;
  GameObject* zuborVerdeExplosion = nullptr;
  GameObject* barExplosion = nullptr;
  GameObject* birdExplosion = nullptr;
  GameObject* shipExplosion = nullptr;
  GameObject* rocketExplosion = nullptr;
  GameObject* teleport = nullptr;
  GameObject* flash = nullptr;
};
Effects BuildEffects(engine::Scene& scene);

// What the spawner and the ship send into the run: the ship's shot, the big rocket, the power-ups
// and the candy.
struct Templates {
  GameObject* projectile = nullptr;
  GameObject* bigRocket = nullptr;
  std::vector<GameObject*> powerUps;
  GameObject* candy = nullptr;
};
Templates BuildShotsAndPickups(engine::Scene& scene, screen_base::SFXPlayer& sfx, const Effects& e);

// The run's heads-up display on canvas 10: the score, the power-up slot, the near-miss badge and
// the enemy flash. Without `score`, no score plate (the career has none).
struct Hud {
  GameObject* canvas = nullptr;
  engine::Image* indicatorImage = nullptr;
  engine::Animation* indicatorAnim = nullptr;
  GameObject* nearMissBadge = nullptr;
};
Hud BuildHud(engine::Scene& scene, bool score = true);

// The ship with its shield and its near-miss sensor; its ship component comes last, once
// everything it points at exists.
struct ShipParts {
  PlayerShip built;
  engine::SpriteRenderer* shield = nullptr;
};
ShipParts BuildShip(engine::Scene& scene, screen_base::SFXPlayer& sfx, GameObject& nearMissBadge);

// The ranked spawner over the tallest view, with the removers. Returns the spawner.
GameObject& BuildSpawning(engine::Scene& scene, const Templates& t);
// The event remover under the view, the play checks and the projectile remover at the top edge.
void BuildRemovers(engine::Scene& scene);

// The pause: the button top right, the overlay over everything but the transition, and the
// controller object that carries the pause (the run adds its back key to it).
struct Pause {
  engine::Button* button = nullptr;
  GameObject* controller = nullptr;
  GameObject* overlay = nullptr;
};
Pause BuildPause(engine::Scene& scene, screen_base::LevelLoaderScript& loader, GameObject& revive);

// The help pages over the run, shown at its start while they were never confirmed ("EventSystem"
// checks). With `spawnerObj`, the run's slow start ("EventSystem" carries it) holds the spawner
// until they close; without, closing them just lets time run.
void BuildFirstPlayHelp(engine::Scene& scene, const RunStage& stage, GameObject* spawnerObj,
                        const Pause& pause);

// The revive offer's entrance: a fatal hit first shows the ship blow up and fall, with the offer
// not yet drawn and its heart not yet draining, and then fades the offer in over it. In game
// time, so a pause holds it. A return from the pause (time stopped then) shows the offer at once.
class ReviveEntrance final : public engine::Behaviour<ReviveEntrance> {
 public:
  engine::Ref<engine::Component> offer;  // the offer, idle while it enters
  engine::Ref<engine::CanvasGroup> group;
  engine::Ref<GameObject> ship;
  engine::Ref<GameObject> explosion;
  static constexpr float kSeconds = 0.9f, kFade = 0.25f;

  void OnEnable() override {
    if (Time().timeScale <= 0) {
      Finish();
      return;
    }
    entering_ = true;
    left_ = kSeconds;
    if (offer) offer->enabled = false;
    Draw(0, false);
    if (ship && explosion) world().Instantiate(*explosion, ship->Position());
  }
  void OnDisable() override {
    if (entering_) Finish();
  }
  void Update() override {
    if (!entering_) return;
    left_ -= float(Time().deltaTime);
    if (left_ <= 0)
      Finish();
    else
      Draw(left_ < kFade ? 1 - left_ / kFade : 0, false);
  }

 private:
  void Draw(float alpha, bool takesPointer) {
    if (!group) return;
    group->alpha = alpha;
    group->blocksRaycasts = takesPointer;
  }
  void Finish() {
    entering_ = false;
    if (offer) offer->enabled = true;
    Draw(1, true);
  }
  bool entering_ = false;
  float left_ = 0;
};

// The two schemes of lane changes: the hold buttons and the swipes, and the mover both drive.
struct Lanes {
  engine::Button* leftButton = nullptr;
  engine::Button* rightButton = nullptr;
  GameObject* mover = nullptr;  // carries the run's mover
  GameObject* swipe = nullptr;  // carries the swipe detector and the run's translator
};

template <class Mover, class Translator>
Lanes BuildLanes(engine::Scene& scene, GameObject& canvas, GameObject& ship, const Effects& e,
                 GameObject& bigRocket) {
  engine::Image* highlightLeft = nullptr;
  engine::Image* highlightRight = nullptr;
  engine::Button& leftButton = parts::HoldButton(scene, canvas, "ButtonLeft", true, &highlightLeft);
  engine::Button& rightButton =
      parts::HoldButton(scene, canvas, "ButtonRight", false, &highlightRight);

  // Move stays on an object that hold mode keeps shown: its glide runs every frame in both schemes.
  GameObject& mover = scene.Create("Mover");
  auto& move = mover.AddComponent<Mover>();
  move.TeleportParticleSystemViolet = e.teleport;
  move.SpaceShip = &ship;
  move.rocketPref = &bigRocket;
  move.highlightLeft = highlightLeft;
  move.highlightRight = highlightRight;
  Mover* m = &move;
  leftButton.AddPointerDown([m] { m->MoveLeft(); });
  leftButton.AddPointerUp([m] { m->ReleaseLeft(); });
  rightButton.AddPointerDown([m] { m->MoveRight(); });
  rightButton.AddPointerUp([m] { m->ReleaseRight(); });

  GameObject& swipeObj = scene.Create("SwipeManager");
  swipeObj.AddComponent<run::SwipeManager>();
  GameObject& moveManager = scene.Create("MoveManager");
  auto& translator = swipeObj.AddComponent<Translator>();
  translator.moveManager = &mover;
  auto& scheme = scene.Create("MovementController").AddComponent<run::MovementController>();
  scheme.leftButton = &leftButton.gameObject();
  scheme.rightButton = &rightButton.gameObject();
  scheme.SwipeManager = &swipeObj;
  scheme.MoveManager = &moveManager;
  return {&leftButton, &rightButton, &mover, &swipeObj};
}

// The revive offer over the run, hidden until a fatal hit. Returns its panel.
template <class Offer>
GameObject& BuildRevive(engine::Scene& scene, GameObject& canvas, GameObject& spawnerObj,
                        GameObject& ship, GameObject& swipeObj, GameObject& shipExplosion) {
  GameObject& revive =
      kit::UiElement(scene, "RevivePanel", canvas, Anchor::Stretch, {0, 0}, {0, 0});
  // Dims the run and takes stray clicks.
  kit::AddImage(revive, "", Color(0, 0, 0.03f, 0.55f), true);
  GameObject& frame = kit::UiElement(scene, "Frame", revive, Anchor::Center, {0, 80}, {820, 900});
  kit::AddImage(frame, "panel", Color(0.85f, 0.9f, 1, 0.95f));
  GameObject& title = kit::UiElement(scene, "Title", frame, Anchor::Top, {0, -60}, {760, 120});
  kit::AddLabel(title, "Keep flying?", 84, Color::White(), true).shadow = true;
  GameObject& heartBack =
      kit::UiElement(scene, "HeartBack", frame, Anchor::Center, {0, 60}, {360, 330});
  kit::AddImage(heartBack, "heart_empty");
  GameObject& heart =
      kit::UiElement(scene, "HeartFill", heartBack, Anchor::Stretch, {0, 0}, {0, 0});
  auto& heartFill = kit::AddImage(heart, "heart");
  heartFill.fillMethod = engine::FillMethod::Vertical;
  heartFill.fillOrigin = 0;

  auto& offer = revive.AddComponent<Offer>();
  offer.HeartFill = &heartFill;
  offer.eventSpawner = &spawnerObj;
  offer.spaceShip = &ship;
  offer.SwipeManager = &swipeObj;
  // The offer panel is the heart's grandparent: the frame.
  auto& watch = kit::MakeButton(scene, "WatchButton", frame, Anchor::Bottom, {0, 210}, {620, 170},
                                "Watch video", "button", 64, kit::kButtonGreen);
  watch.Bind(revive, &Offer::WatchAD);
  auto& skip = kit::MakeButton(scene, "SkipButton", frame, Anchor::Bottom, {0, 50}, {380, 120},
                               "No thanks", "button", 48, Color::Rgba255(120, 124, 150));
  skip.Bind(revive, &Offer::Skip);
  auto& entrance = revive.AddComponent<ReviveEntrance>();
  entrance.offer = &offer;
  entrance.group = &revive.AddComponent<engine::CanvasGroup>();
  entrance.ship = &ship;
  entrance.explosion = &shipExplosion;
  revive.SetActive(false);
  return revive;
}

// The run's ship component, pointed at everything the run built for it.
template <class Ship>
Ship& AddSpaceship(const ShipParts& ship, const RunStage& stage, const Effects& e,
                   const Templates& t, const Hud& hud, const Lanes& lanes, GameObject& revive) {
  auto& s = ship.built.ship->AddComponent<Ship>();
  s.soundTrackObject = stage.music;
  s.revivePanel = &revive;
  s.SFXPlayer = &stage.sfx->gameObject();
  s.SpaceShips.push_back(shop::kDefaultSkin);
  for (const auto& skin : shop::Skins()) s.SpaceShips.push_back(skin.displayName);
  s.rocketTemplate = t.projectile;
  s.ButtonLeft = &lanes.leftButton->gameObject();
  s.ButtonRight = &lanes.rightButton->gameObject();
  s.FlashAnimation = e.flash;
  s.ShieldObject = &ship.shield->gameObject();
  s.PowerUpIndicator = hud.indicatorImage;
  s.PowerUpIndicatorList = {"indicator_none", "indicator_rocket", "indicator_shield",
                            "indicator_shockwave", "indicator_shockwave_rocket"};
  s.powerUpAnimation = hud.indicatorAnim;
  s.TeleportParticleSystemViolet = e.teleport;
  s.rocketPref = t.bigRocket;
  s.Animation = ship.built.animation;
  s.EnemyExplosion = e.enemyExplosion;
  s.ZuborExplosion = e.zuborExplosion;
  s.ZuborVerdeExplosion = e.zuborVerdeExplosion;
  s.BarExplosion = e.barExplosion;
  return s;
}

}  // namespace scenes::parts
