#pragma once
// The pay-out of the result screen and the career's skin offer, as parts of their scenes.
#include "engine/object.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace screen_base {
class SFXPlayer;
}

namespace scenes {

// What the result screen's builder hands the pay-out: the objects it already has.
struct PayoutHosts {
  engine::GameObject* canvas;  // the screen's canvas
  engine::GameObject* popups;  // the popup canvas, over the screen
  engine::Button* playButton;
  engine::Text* highscore;
  engine::Text* score;
  screen_base::SFXPlayer* sfx;
};

// What the screen's back key needs of the pay-out.
struct PayoutParts {
  engine::GameObject* coinController;  // carries the coin claim
  engine::Button* claimButton;
  engine::GameObject* cratePanel;
};

// The experience ring, the coin counter, the coin claim, the crate panel and the random-skin
// offer, wired to each other.
PayoutParts BuildPayout(engine::Scene& scene, const PayoutHosts& hosts);

// The coin balance: a gold coin and the counter, its label wide enough for the longest
// abbreviation ("999.99M") on one line. Returns the counter's object ("Coins").
engine::GameObject& BuildCoinCounter(engine::Scene& scene, engine::GameObject& canvas,
                                     engine::Anchor anchor, engine::Vec2 offset);

// The career's random-skin offer, hidden, over `parent`: when it ends, `levelPanel` shows.
// Returns the offer's object; showing it starts the offer. Its extra trigger goes under
// `triggerParent` (the scene's root when null) and acts when that is first shown.
engine::GameObject& BuildCareerSkinOffer(engine::Scene& scene, engine::GameObject& parent,
                                         engine::GameObject& levelPanel,
                                         screen_base::SFXPlayer* sfx,
                                         engine::GameObject* triggerParent = nullptr);

}  // namespace scenes
