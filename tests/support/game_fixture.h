#pragma once
// A world on the null backend with the process-wide services pointed at fresh stores in a
// temporary folder, and a game-services platform that records what it is asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/null/null_backend.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/game_services.h"
#include "platform/local_settings.h"
#include "platform/services.h"
#include "platform/synced_store.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "run/play_checks.h"

namespace testsupport {

class RecordingGameServices final : public platform::GameServicesPlatform {
 public:
  void Start(const platform::StartOptions&) override { initialized = true; }
  bool IsInitialized() const override { return initialized; }
  bool IsSignedIn() const override { return signedIn; }
  bool CloudSavingOn() const override { return true; }
  std::vector<platform::AchievementState> Achievements() const override { return achievements; }
  void UnlockAchievement(const std::string& id) override { unlocks.push_back(id); }
  void SubmitScore(const std::string& board, std::int64_t score) override {
    scores.push_back({board, score});
  }

  bool initialized = false;
  bool signedIn = true;
  std::vector<platform::AchievementState> achievements;
  std::vector<std::string> unlocks;
  std::vector<std::pair<std::string, std::int64_t>> scores;
};

class GameTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("orbelia-game-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    run::PlayChecks::Reset();
    run::PlayChecks::Enable(true);
    previousLog_ = engine::SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
    OpenStores();
    world_ = std::make_unique<engine::World>(7);
    world_->SetRenderPort(&render_);
    world_->Audio().SetPort(&audio_);
    world_->Screen() = {1080, 1920};
    auto& s = platform::Current();
    s.world = world_.get();
    s.dataDir = dir_.string();
    s.gameServices = &gameServices_;
  }
  void TearDown() override {
    world_.reset();
    // Every test plays by the rules of a run; a breach is a line in the log.
    std::string breaches;
    for (const std::string& line : log_)
      if (line.rfind("check:", 0) == 0) breaches += line + "\n";
    EXPECT_EQ(run::PlayChecks::Breaches(), 0) << breaches;
    run::PlayChecks::Enable(false);
    platform::Current() = {};
    engine::SetLogSink(previousLog_);
    std::filesystem::remove_all(dir_);
  }
  // As after a restart of the program: fresh stores over the same files.
  void OpenStores() {
    synced_ = std::make_unique<platform::SyncedStore>(player_data::SyncedSchema(),
                                                      (dir_ / "synced.json").string());
    settings_ = std::make_unique<platform::LocalSettings>((dir_ / "settings.json").string(),
                                                          player_data::SettingsRanges());
    platform::Current().synced = synced_.get();
    platform::Current().settings = settings_.get();
  }
  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) {
      world_->Input().BeginFrame();
      world_->Step(dt);
    }
  }
  // An object in the active scene, created outside any scene builder.
  engine::GameObject& Object(const std::string& name) {
    if (!world_->ActiveScene()) {
      world_->RegisterScene("Test", [](engine::Scene&) {});
      world_->LoadScene("Test");
      Frames(1);
    }
    return world_->CreateObject(name);
  }
  long Saves() const { return synced_->saveCount(); }

  // What a player sees and does on a whole screen.
  std::string Active() const { return world_->ActiveScene() ? world_->ActiveScene()->name() : ""; }
  bool Shown(const std::string& name) const {
    engine::GameObject* o = world_->Find(name);
    return o && o->activeInHierarchy();
  }
  // The text was drawn in the last frame.
  bool Drawn(const std::string& text) const {
    for (const auto& cmd : render_.last.commands)
      if (cmd.kind == engine::DrawCommand::Kind::Text && cmd.text == text) return true;
    return false;
  }
  int Shots(const std::string& clip) const {
    int n = 0;
    for (const auto& s : audio_.shots) n += s.clip == clip;
    return n;
  }
  // A tap at the middle of a drawn element, in input pixels (y up) as the mouse gives them,
  // whatever lies over it: press in one frame, release in the next.
  void TapAt(const engine::GameObject& o) {
    engine::Vec2 c[4];
    ASSERT_TRUE(world_->Ui().ScreenCorners(o, c)) << o.name;
    const engine::Vec2 at{(c[0].x + c[2].x) / 2, world_->Screen().height - (c[0].y + c[2].y) / 2};
    world_->Input().BeginFrame();
    world_->Input().PointerPressed(at);
    world_->Step(kFrame);
    world_->Input().BeginFrame();
    world_->Input().PointerReleased(at);
    world_->Step(kFrame);
  }
  void Tap(const std::string& name) {
    engine::GameObject* o = world_->Find(name);
    ASSERT_NE(o, nullptr) << name;
    TapAt(*o);
  }
  // The back key goes down in one frame; it is let go before the next.
  void BackKey() {
    world_->Input().BeginFrame();
    world_->Input().KeyPressed(engine::Key::Escape);
    world_->Step(kFrame);
    world_->Input().BeginFrame();
    world_->Input().KeyReleased(engine::Key::Escape);
  }

  std::filesystem::path dir_;
  std::vector<std::string> log_;
  std::function<void(std::string_view)> previousLog_;
  backend::null::NullRender render_;
  backend::null::NullAudio audio_;
  RecordingGameServices gameServices_;
  std::unique_ptr<platform::SyncedStore> synced_;
  std::unique_ptr<platform::LocalSettings> settings_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace testsupport
