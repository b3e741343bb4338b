/*
 * Turns three help pages while holding game time at zero, then hands time back on closing.
 * thisPage is static, so the page number is shared between instances and outlives them; both ways
 * of closing reset it along with the picture and buttons for the next opening.
 */
#include "tutorial/tutorial.h"

#include "engine/ui.h"
#include "engine/world.h"
#include "player_data/local_settings.h"
#include "run/delay_controller.h"

namespace tutorial {
namespace {
void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void Tutorial::Awake() {
  if (thisPage == 0) {
    ShowPage(0);
    Show(nextPage, true);
  }
  thisPage = 0;
  delayControllerScript = eventSystem ? eventSystem->GetComponent<run::DelayController>() : nullptr;
}

// Written on every update, so a time scale set elsewhere does not last while the pages are open.
void Tutorial::Update() { Time().timeScale = 0; }

void Tutorial::ShowPage(int index) {
  if (auto* image = gameObject().GetComponent<engine::Image>())
    image->picture = pages[size_t(index)];
}

// Moves 0 to 1 to 2; on page 2 a further call does nothing.
void Tutorial::NextPage() {
  if (thisPage == 0) {
    ShowPage(1);
    thisPage = 1;
    Show(previousPage, true);
  } else if (thisPage == 1) {
    ShowPage(2);
    thisPage = 2;
    Show(nextPage, false);
    Show(okayButton, true);
  }
}

void Tutorial::PreviousPage() {
  if (thisPage == 2) {
    ShowPage(1);
    thisPage = 1;
    Show(nextPage, true);
    Show(okayButton, false);
  } else if (thisPage == 1) {
    ShowPage(0);
    thisPage = 0;
    Show(previousPage, false);
  }
}

void Tutorial::Okay() {
  ShowPage(0);
  thisPage = 0;
  Show(previousPage, false);
  Show(nextPage, true);
  Show(okayButton, false);
  // Only okay records the tutorial as played; quitting closes the pages without setting this.
  player_data::Settings().SetInt(player_data::keys::TutorialPlayed, 1);
  Close();
}

void Tutorial::QuitTutorial() {
  ShowPage(0);
  thisPage = 0;
  Show(previousPage, false);
  Show(nextPage, true);
  Show(okayButton, false);
  Close();
}

void Tutorial::Close() {
  if (delayControllerScript) {
    delayControllerScript->Delay();
  } else {
    // A screen without the slow start must not stay frozen behind closed pages.
    Time().timeScale = 1;
    Time().fixedDeltaTime = 0.02;
  }
  gameObject().SetActive(false);
}

}  // namespace tutorial
