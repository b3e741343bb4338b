/*
 * Pages a fixed set of buttons through the levels by rewriting their labels. The page shown is
 * kept nowhere else: the steps forward and back read the last button's label and count from it.
 * Relabelling puts the locks back on where asked, and LockCheck only takes them off, so it has to
 * run after the relabelling.
 */
#include "career/level_panel_configuration.h"

#include <charconv>
#include <string>

#include "engine/ui.h"
#include "player_data/synced_variables.h"

namespace career {
namespace {

engine::Text* LabelText(const engine::GameObject& button) {
  engine::GameObject* label = button.GetChild(0);
  return label ? label->GetComponent<engine::Text>() : nullptr;
}

engine::GameObject* Lock(const engine::GameObject& button) { return button.GetChild(1); }

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

int LevelPanelConfiguration::LabelOf(const engine::GameObject& button) {
  const engine::Text* text = LabelText(button);
  if (!text) return 0;
  // from_chars leaves n alone when it fails, so empty or non-numeric text gives 0.
  int n = 0;
  const std::string& s = text->text;
  std::from_chars(s.data(), s.data() + s.size(), n);
  return n;
}

bool LevelPanelConfiguration::Locked(const engine::GameObject& button) {
  const engine::GameObject* lock = Lock(button);
  return lock && lock->activeSelf();
}

void LevelPanelConfiguration::Awake() {
  Show(PrevPage, false);
  StartPage();
  LockCheck();
}

void LevelPanelConfiguration::StartPage() {
  const int c = player_data::SyncedVariables::CareerLevel;
  if (c <= kPerPage) return;
  // The page that holds level C: a multiple of ten is the last of its page.
  const int first = ((c % kPerPage == 0 ? c - 1 : c) / kPerPage) * kPerPage;
  // Career level 20 gives first = 10 and labels 11 to 20; 25 gives 20 and labels 21 to 30.
  Label(first, false);
  LockCheck();
  Show(NextPage, LastLabel() < kLastLevel);
  Show(PrevPage, true);
}

void LevelPanelConfiguration::LockCheck() {
  const int c = player_data::SyncedVariables::CareerLevel;
  for (engine::GameObject* button : Levels) {
    if (!button) continue;
    // The level after the career level is open too: at career level 12, buttons up to 13 lose
    // their lock.
    if (c >= LabelOf(*button) - 1) Show(Lock(*button), false);
    // A locked level answers a tap with nothing, so the focus keys skip it.
    if (auto* b = button->GetComponent<engine::Button>()) b->focusable = !Locked(*button);
  }
}

void LevelPanelConfiguration::Label(int first, bool relock) {
  int n = first;
  for (engine::GameObject* button : Levels) {
    ++n;
    if (!button) continue;
    if (engine::Text* text = LabelText(*button)) text->text = std::to_string(n);
    if (relock) Show(Lock(*button), true);
  }
}

int LevelPanelConfiguration::LastLabel() const {
  const engine::GameObject* last = Levels.size() > 0 ? Levels[Levels.size() - 1] : nullptr;
  return last ? LabelOf(*last) : 0;
}

void LevelPanelConfiguration::NextLevel() {
  Label(LastLabel(), true);
  LockCheck();
  Show(NextPage, LastLabel() < kLastLevel);
  Show(PrevPage, true);
}

void LevelPanelConfiguration::PrevLevel() {
  // The last label is two pages past the new start: on the page 21 to 30, 30 - 20 = 10 gives
  // labels 11 to 20.
  Label(LastLabel() - 2 * kPerPage, true);
  LockCheck();
  Show(NextPage, true);
  Show(PrevPage, LastLabel() > kPerPage);
}

}  // namespace career
