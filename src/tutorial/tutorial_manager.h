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
  // The step a crash starts again at, read (and cleared) by the next start: 0 is the beginning.
  // A crash sets it just before the scene is loaded again, so any other way in begins afresh.
  static inline int retryStep = 0;
  // The step shown: 0 the first move, 1 the middle, 2 the right, 3 done.
  int step() const { return step_; }

  void FirstObject();
  void UpdateMessage(int i);
  void InvokeEvent();
  void LoadStartMenu();

  void Start() override;

 private:
  void SpawnEvent(int index);
  void SetText(const char* text);
  // After every start (the remover's sets its count to 0): the step that failed, again.
  void RetryStep();
  int step_ = 0;
  int retry_ = 0;
};

// The back key, and the exit button on screen, leave the tutorial for the menu it was opened
// from, through the transition.
class TutorialBackKey final : public engine::Behaviour<TutorialBackKey> {
 public:
  engine::Ref<engine::GameObject> TutorialManager;  // scene
  void Update() override;
  void Leave();

 private:
  bool leaving_ = false;
};

}  // namespace tutorial
