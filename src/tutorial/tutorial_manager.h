#pragma once
// The guided tutorial's script: one instruction at a time, the lane markers, and the event that
// follows each instruction.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace tutorial {

class TutorialManager final : public engine::Behaviour<TutorialManager> {
 public:
  bool TutorialStarted = false;
  engine::Ref<engine::GameObject> eventSpawner;  // carries the TutorialEventSpawner; scene
  engine::Ref<engine::GameObject> fireworks;     // scene
  engine::Ref<engine::GameObject> leftHi;        // lane markers; scene
  engine::Ref<engine::GameObject> midHi;
  engine::Ref<engine::GameObject> rightHi;
  engine::Ref<engine::GameObject> LevelLoader;  // scene
  engine::Ref<engine::Text> TutorialPanel;      // scene
  int events = 1;                               // the event the next step spawns

  void FirstObject();
  void UpdateMessage(int i);
  void InvokeEvent();
  void LoadStartMenu();

  void Start() override;

 private:
  void SpawnEvent(int index);
  void SetText(const char* text);
};

// The back key leaves the tutorial for the menu it was opened from, through the transition.
class TutorialBackKey final : public engine::Behaviour<TutorialBackKey> {
 public:
  engine::Ref<engine::GameObject> TutorialManager;  // scene
  void Update() override;

 private:
  bool leaving_ = false;
};

}  // namespace tutorial
