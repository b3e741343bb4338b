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
  engine::GameObject* eventSpawner = nullptr;  // carries the TutorialEventSpawner; scene
  engine::GameObject* fireworks = nullptr;     // scene
  engine::GameObject* leftHi = nullptr;        // lane markers; scene
  engine::GameObject* midHi = nullptr;
  engine::GameObject* rightHi = nullptr;
  engine::GameObject* LevelLoader = nullptr;   // scene
  engine::Text* TutorialPanel = nullptr;       // scene
  int events = 1;  // the event the next step spawns

  void FirstObject();
  void UpdateMessage(int i);
  void InvokeEvent();
  void LoadStartMenu();

  void Start() override;
  void RemapReferences(const engine::ObjectMap& map) override;

 private:
  void SpawnEvent(int index);
  void SetText(const char* text);
};

// The back key leaves the tutorial for the menu it was opened from, through the transition.
class TutorialBackKey final : public engine::Behaviour<TutorialBackKey> {
 public:
  engine::GameObject* TutorialManager = nullptr;  // scene
  void Update() override;
  void RemapReferences(const engine::ObjectMap& map) override { map.Remap(TutorialManager); }

 private:
  bool leaving_ = false;
};

}  // namespace tutorial
