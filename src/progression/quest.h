#pragma once
// The four standing quests: a counter kept across runs against a target that each claim raises.
// `Quest` is the sliding panel that lists them, `QuestItem` one row of it, `QuestNotification` the
// badge on the panel's opening button that counts the quests ready to claim.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "screen_base/sliding_panel.h"

namespace screen_base {
class SFXPlayer;
}

namespace progression {

// One quest, found by the name of its row object.
struct QuestRule {
  const char* rowName;      // "BirdQuest", ...
  const char* progressKey;  // local counter
  int (*target)();
  std::string (*description)(int target);
  int (*reward)();
  void (*raise)();  // the claim's changes: target first, then the level where there is one
};

// The four rules in panel order; null for a name that is none of them.
const std::vector<QuestRule>& QuestRules();
const QuestRule* FindQuestRule(const std::string& rowName);
// Progress read from the local counters; a counter never written counts 0.
int QuestProgress(const QuestRule& rule);
// The quests whose progress has reached their target.
int QuestsReady();

class Quest final : public screen_base::SlidingPanel {
 public:
  // True while the panel is open and for 1 s after it closes; the screens' back keys leave the
  // press to the panel meanwhile.
  static inline bool questPanelActive = false;

  engine::Ref<engine::GameObject> questsPanel;  // scene

  Quest() : SlidingPanel(questPanelActive, "questPanelAnimation", "questPanelCloseAnimation") {}
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<Quest>(*this);
  }
  void Awake() override { TakeParts(questsPanel); }
  void FixedUpdate() override;
  // The panel holds the back key for as long as its flag is set, so the screen below leaves
  // alone a press made while it is open or closing.
  void LateUpdate() override;
  void OnDestroy() override;

  void OpenQuests() { OpenPanel(); }
  void CloseQuests() { ClosePanel(); }
  void MakeQuestBoolFalse() { MakePanelBoolFalse(); }

 private:
  bool holding_ = false;
};

class QuestNotification final : public engine::Behaviour<QuestNotification> {
 public:
  // Pictures: entries 0..3 for 1..4 quests ready, entry 4 for none.
  std::vector<std::string> notification;  // scene

  void Awake() override { RefreshImage(); }
  void RefreshImage();
};

class QuestItem final : public engine::Behaviour<QuestItem> {
 public:
  engine::Ref<engine::GameObject> SFXPlayer;                      // scene
  engine::Ref<screen_base::SFXPlayer> SFXPlayerScript;            // taken from SFXPlayer
  engine::Ref<engine::Text> descriptionText;                      // scene
  engine::Ref<engine::Text> rewardText;                           // scene
  engine::Ref<engine::Text> claimButtonText;                      // scene
  engine::Ref<engine::GameObject> QuestNotification;              // scene: the badge
  engine::Ref<progression::QuestNotification> questNotifiScript;  // taken at each claim
  std::string questName;
  int price = 0;

  void Awake() override;
  void ClaimQuest();
  void ReSave();
  // Computes the row from the counters as they are now.
  void ShowRow();
};

// Shows every quest row and badge of the screen afresh each time its object is shown: on a screen
// that outlives a level (the career's result panel) they then count what the level did.
class QuestRowsOnShow final : public engine::Behaviour<QuestRowsOnShow> {
 public:
  void OnEnable() override;
};

}  // namespace progression
