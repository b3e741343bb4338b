#include "progression/quest.h"

#include "run/play_checks.h"

#include "engine/input.h"
#include "engine/world.h"
#include "player_data/local_settings.h"
#include "player_data/save_pattern.h"
#include "player_data/synced_variables.h"
#include "screen_base/sfx_player.h"

namespace progression {

namespace {

using player_data::SyncedVariables;
namespace keys = player_data::keys;

constexpr const char* kClaim = "Claim";

// "Slay 1 bird", "Slay 2 birds": a noun that takes an "s" loses it for one.
std::string Counted(const char* verb, int target, const char* noun) {
  std::string n = noun;
  if (target == 1 && n.size() > 1 && n.back() == 's') n.pop_back();
  return std::string(verb) + " " + std::to_string(target) + " " + n;
}

}  // namespace

const std::vector<QuestRule>& QuestRules() {
  static const std::vector<QuestRule> rules = {
      {"BirdQuest", keys::SlayedBirds, [] { return int(SyncedVariables::BirdsToSlay); },
       [](int n) { return Counted("Slay", n, "birds"); },
       [] { return 5 * SyncedVariables::BirdsToSlay; }, [] { SyncedVariables::BirdsToSlay += 1; }},
      {"EnemyQuest", keys::SlayedEnemies, [] { return int(SyncedVariables::EnemiesToSlay); },
       [](int n) { return Counted("Slay", n, "enemies"); },
       [] { return 5 * SyncedVariables::EnemyQuestLevel + 5; },
       [] {
         SyncedVariables::EnemiesToSlay += 2;
         SyncedVariables::EnemyQuestLevel += 1;
       }},
      {"PowerupQuest", keys::PickedPowerups, [] { return int(SyncedVariables::PowerupsToGet); },
       [](int n) { return Counted("Pick", n, "powerups"); },
       [] { return 5 * SyncedVariables::PowerupsToGet; },
       [] { SyncedVariables::PowerupsToGet += 1; }},
      {"ScoreQuest", keys::PickedScore, [] { return int(SyncedVariables::ScoreToGet); },
       [](int n) { return Counted("Get", n, "score"); },
       [] { return 5 * SyncedVariables::ScoreQuestLevel + 5; },
       [] {
         SyncedVariables::ScoreToGet += 20;
         SyncedVariables::ScoreQuestLevel += 1;
       }},
  };
  return rules;
}

const QuestRule* FindQuestRule(const std::string& rowName) {
  for (const QuestRule& rule : QuestRules())
    if (rowName == rule.rowName) return &rule;
  return nullptr;
}

int QuestProgress(const QuestRule& rule) {
  return player_data::Settings().GetInt(rule.progressKey);
}

int QuestsReady() {
  int ready = 0;
  for (const QuestRule& rule : QuestRules()) ready += QuestProgress(rule) >= rule.target();
  return ready;
}

// ---- the panel ----

void Quest::FixedUpdate() {
  engine::InputState& input = world().Input();
  // Only an open panel closes, and it takes the press, so nothing under it acts on it as well.
  if (questPanelActive && IsOpen() && input.BackKeyDown()) {
    input.ConsumeBackKey();
    CloseQuests();
  }
}

void Quest::LateUpdate() {
  engine::InputState& input = world().Input();
  if (questPanelActive && !holding_) input.HoldBackKey(this, Watch());
  if (!questPanelActive && holding_) input.ReleaseBackKey(this);
  holding_ = questPanelActive;
}

void Quest::OnDestroy() { world().Input().ReleaseBackKey(this); }

// ---- the badge ----

void QuestNotification::RefreshImage() {
  auto* image = gameObject().GetComponent<engine::Image>();
  if (!image || notification.size() < 5) return;
  const int ready = QuestsReady();
  image->picture = notification[ready > 0 ? size_t(ready - 1) : 4];
}

// ---- one row ----

void QuestItem::Awake() {
  if (SFXPlayer) SFXPlayerScript = SFXPlayer->GetComponent<screen_base::SFXPlayer>();
  ShowRow();
}

void QuestItem::ShowRow() {
  if (descriptionText) questName = descriptionText->gameObject().name;
  const QuestRule* rule = FindQuestRule(questName);
  if (!rule) return;
  const int target = rule->target();
  price = rule->reward();
  if (descriptionText) descriptionText->text = rule->description(target);
  if (rewardText) rewardText->text = "Reward: " + std::to_string(price);
  const int progress = QuestProgress(*rule);
  if (claimButtonText)
    claimButtonText->text =
        progress < target ? std::to_string(progress) + "/" + std::to_string(target) : kClaim;
}

void QuestItem::ClaimQuest() {
  if (QuestNotification)
    questNotifiScript = QuestNotification->GetComponent<progression::QuestNotification>();
  if (SFXPlayerScript) SFXPlayerScript->PlayButtonSFX();
  // The label is what the player saw: progress made since the row was shown waits for the next
  // showing.
  const QuestRule* rule = FindQuestRule(questName);
  if (!rule || !claimButtonText || claimButtonText->text != kClaim) return;
  SyncedVariables::CoinWallet += price;
  // Straight into the wallet, never through a run's coins; no source, since a row pays each time
  // its quest comes round.
  run::PlayChecks::CoinsPaid(price, nullptr, run::CoinsTo::Wallet);
  rule->raise();
  player_data::Settings().SetInt(rule->progressKey, 0);
  // Written now, with the synced save: a restart must not find the old count against the new
  // target and pay for it again.
  player_data::Settings().Write();
  ShowRow();
  if (questNotifiScript) questNotifiScript->RefreshImage();
  player_data::SaveAndReSave(*this);
}

void QuestItem::ReSave() { SyncedVariables::Save(); }

void QuestRowsOnShow::OnEnable() {
  for (QuestItem* row : world().FindObjectsOfType<QuestItem>()) row->ShowRow();
  for (progression::QuestNotification* badge :
       world().FindObjectsOfType<progression::QuestNotification>())
    badge->RefreshImage();
}

}  // namespace progression
