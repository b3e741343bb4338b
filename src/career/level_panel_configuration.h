#pragma once
// The level-select panel's pages: ten level buttons a page, labelled with their numbers, each with
// a lock overlay hidden once the level is open.
#include "engine/component.h"
#include "engine/object.h"

namespace career {

class LevelPanelConfiguration final : public engine::Behaviour<LevelPanelConfiguration> {
 public:
  static constexpr int kPerPage = 10;
  static constexpr int kLastLevel = 50;

  // The ten level buttons in page order; each has its number label (child 0) and its lock
  // overlay (child 1).
  engine::RefList<engine::GameObject> Levels;  // scene
  engine::Ref<engine::GameObject> NextPage;    // scene
  engine::Ref<engine::GameObject> PrevPage;    // scene

  void NextLevel();
  void PrevLevel();

  void Awake() override;

  // The number a level button shows (0 for a label that does not read as one).
  static int LabelOf(const engine::GameObject& button);
  static bool Locked(const engine::GameObject& button);

 private:
  void StartPage();
  void LockCheck();
  // Labels the buttons from `first` + 1 on, every lock shown when `relock`.
  void Label(int first, bool relock);
  int LastLabel() const;
};

}  // namespace career
