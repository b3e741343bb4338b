// Every text a screen draws fits its box, laid out by the renderer's own font and wrapping, on the
// smallest and the tallest phone shape; a wrapped paragraph keeps its lines of even length.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/text_renderer.h"
#include "player_data/coin_wallet.h"
#include "player_data/local_settings.h"
#include "player_data/synced_variables.h"
#include "scenes/scenes.h"
#include "shop/page_swiper.h"
#include "shop/random_roll.h"
#include "support/game_fixture.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_manager.h"

namespace {

struct Shape {
  int w, h;
};
constexpr Shape kShapes[] = {{540, 960}, {1080, 2340}};

class TextFit : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string error;
    measure_ = backend::sdl::TextMeasure::Open(&error);
    ASSERT_NE(measure_, nullptr) << error;
  }
  void TearDown() override {
    player_data::SyncedVariables::MovementPreference = 0;
    GameTest::TearDown();
  }
  void Open(Shape s, const std::string& scene) {
    world_->Screen() = {s.w, s.h};
    scenes::RegisterAll(*world_);
    world_->LoadScene(scene);
    Frames(2);
  }
  // A hidden panel, by its canvas and name ("Canvas/Panel").
  void Show(const std::string& path) {
    const size_t slash = path.find('/');
    engine::GameObject* canvas = world_->Find(path.substr(0, slash));
    engine::GameObject* o = canvas ? canvas->Find(path.substr(slash + 1)) : nullptr;
    ASSERT_NE(o, nullptr) << path;
    o->SetActive(true);
  }

  // Checks every text of the frame drawn last; `where` names the state in the messages.
  void ExpectTextsFit(const std::string& where) {
    int texts = 0;
    for (const engine::DrawCommand& c : render_.last.commands) {
      if (c.kind != engine::DrawCommand::Kind::Text || c.text.empty() || c.style.color.a <= 0)
        continue;
      ++texts;
      const backend::sdl::TextBlock block = measure_->Measure(c);
      const std::string what = where + ": \"" + c.text + "\" in " + std::to_string(int(c.boxW)) +
                               " x " + std::to_string(int(c.boxH));
      EXPECT_LE(block.width, c.boxW + 1) << what;
      // The ink of the last line ends about a font size below its top.
      const int inkHeight = block.height - (block.height > 0 ? int(c.style.size * 0.16f) : 0);
      EXPECT_LE(inkHeight, c.boxH + 1) << what << " is " << inkHeight << " tall";
      ExpectBalanced(c, what);
    }
    EXPECT_GT(texts, 0) << where;
  }
  // A paragraph that wraps leaves no line under half the width of its widest.
  void ExpectBalanced(const engine::DrawCommand& c, const std::string& what) {
    size_t start = 0;
    while (start <= c.text.size()) {
      const size_t nl = c.text.find('\n', start);
      engine::DrawCommand para = c;
      para.text = c.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      const backend::sdl::TextBlock b = measure_->Measure(para);
      for (size_t i = 0; b.lines.size() > 1 && i < b.lines.size(); ++i)
        EXPECT_GE(b.widths[i] * 2, b.width) << what << ": \"" << b.lines[i] << "\" stands short";
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
  }
  // Two shown elements under `root` do not overlap on the screen.
  void ExpectApart(engine::GameObject& root, const std::string& a, const std::string& b,
                   const std::string& where) {
    engine::GameObject* oa = root.Find(a);
    engine::GameObject* ob = root.Find(b);
    ASSERT_TRUE(oa && ob) << a << ", " << b;
    if (!oa->activeInHierarchy() || !ob->activeInHierarchy()) return;
    engine::Vec2 ca[4], cb[4];
    ASSERT_TRUE(world_->Ui().ScreenCorners(*oa, ca)) << a;
    ASSERT_TRUE(world_->Ui().ScreenCorners(*ob, cb)) << b;
    const auto lo = [](const engine::Vec2* c, bool y) {
      return std::min(y ? c[0].y : c[0].x, y ? c[2].y : c[2].x);
    };
    const auto hi = [](const engine::Vec2* c, bool y) {
      return std::max(y ? c[0].y : c[0].x, y ? c[2].y : c[2].x);
    };
    const bool apart = hi(ca, false) <= lo(cb, false) || hi(cb, false) <= lo(ca, false) ||
                       hi(ca, true) <= lo(cb, true) || hi(cb, true) <= lo(ca, true);
    EXPECT_TRUE(apart) << where << ": " << a << " overlaps " << b;
  }

  std::unique_ptr<backend::sdl::TextMeasure> measure_;
};

TEST_F(TextFit, TheHelpPagesFitTheirTextsClearOfTheDotsAndButtons) {
  for (Shape s : kShapes) {
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    Open(s, "Game");
    ASSERT_TRUE(world_->Find("HelpPages")->activeInHierarchy());
    for (int page = 0; page < 3; ++page) {
      if (page > 0) Tap("NextPage");
      Frames(2);
      const std::string where = at + " page " + std::to_string(page + 1);
      ExpectTextsFit(where);
      for (const char* other : {"Dot0", "Dot1", "Dot2", "OkayButton", "NextPage", "PreviousPage"})
        ExpectApart(*world_->Find("HelpPages"), "Caption", other, where);
    }
  }
}

TEST_F(TextFit, EveryTutorialMessageFitsItsPanel) {
  for (int hold : {0, 1})
    for (Shape s : kShapes) {
      player_data::SyncedVariables::MovementPreference = hold;
      Open(s, "Tutorial");
      auto* manager = world_->FindObjectsOfType<tutorial::TutorialManager>().front();
      for (int step = 0; step <= 3; ++step) {
        if (step > 0) manager->UpdateMessage(step);
        Frames(1);
        ExpectTextsFit(std::string(hold ? "hold" : "swipe") + " step " + std::to_string(step) +
                       " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
      }
    }
}

TEST_F(TextFit, TheMenusAndTheirPanelsFitTheirTexts) {
  const struct {
    const char* scene;
    std::vector<const char*> panels;
  } screens[] = {
      {"StartMenu", {}},
      {"StartMenu", {"PanelCanvas/SettingsPanel"}},
      {"StartMenu", {"PanelCanvas/RankWarningPanel"}},
      {"StartMenu", {"PanelCanvas/ExitDialog"}},
      {"GameOver", {}},
      {"GameOver", {"PopupCanvas/RankWarningPanel"}},
  };
  for (const auto& screen : screens)
    for (Shape s : kShapes) {
      Open(s, screen.scene);
      for (const char* p : screen.panels) Show(p);
      Frames(60);  // past the opening fade
      std::string where =
          std::string(screen.scene) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
      for (const char* p : screen.panels) where += std::string(" with ") + p;
      ExpectTextsFit(where);
    }
}

// Every page of the shop, with cards in each of their states: for sale, behind the career's lock,
// offered for a video, owned, equipped; the Santa card counting candies.
TEST_F(TextFit, TheShopsPagesFitTheirTexts) {
  using player_data::SyncedVariables;
  SyncedVariables::SetFlag("ThirdEyeBB", 1);
  SyncedVariables::SetFlag("GoldSkin", 1);
  SyncedVariables::SetFlag("SpicyOrange", 1);
  SyncedVariables::ChristmasQuest = 7;
  SyncedVariables::CoinWallet = 123456789;
  player_data::Settings().SetString(player_data::keys::SelectedSpaceship, "Third Eye BB");
  player_data::Settings().SetString(player_data::keys::SelectedShockwave, "Spicy Orange");
  for (Shape s : kShapes) {
    Open(s, "Shop");
    auto* swiper = world_->FindObjectOfType<shop::PageSwiper>();
    ASSERT_NE(swiper, nullptr);
    for (int page = 1; page <= 4; ++page) {
      Frames(60);
      ExpectTextsFit("Shop page " + std::to_string(page) + " at " + std::to_string(s.w) + "x" +
                     std::to_string(s.h));
      swiper->NextPage();
    }
  }
}

}  // namespace

namespace {

// The coin counter's longest texts stay on one line, as the layout draws them, on the menu and
// the result screen.
TEST_F(TextFit, TheCoinCounterFitsItsLongestTextsOnOneLine) {
  for (const char* scene : {"StartMenu", "GameOver"})
    for (Shape s : kShapes)
      for (std::int64_t balance : {std::int64_t{999}, std::int64_t{100000}, std::int64_t{999999},
                                   std::int64_t{888880000}, std::int64_t{999999999}}) {
        player_data::SyncedVariables::CoinWallet = balance;
        Open(s, scene);
        const std::string text = player_data::WalletScript::CounterText(balance);
        const std::string where = std::string(scene) + " at " + std::to_string(s.w) + "x" +
                                  std::to_string(s.h) + ": \"" + text + "\"";
        bool drawn = false;
        for (const engine::DrawCommand& c : render_.last.commands) {
          if (c.kind != engine::DrawCommand::Kind::Text || c.text != text) continue;
          drawn = true;
          const backend::sdl::TextBlock block = measure_->Measure(c);
          EXPECT_EQ(block.lines.size(), 1u) << where;
          EXPECT_LE(block.width, c.boxW + 1) << where;
        }
        EXPECT_TRUE(drawn) << where;
      }
}

}  // namespace

namespace {

// The pay-out's popups with every part they can show at once: the opened crate's value, the
// crosses, the video and continue buttons; the skin offer with the longest skin name.
TEST_F(TextFit, ThePayoutsPanelsFitTheirTexts) {
  for (Shape s : kShapes) {
    Result().coin_amount = 0;
    Open(s, "GameOver");
    engine::GameObject* popups = world_->Find("PopupCanvas");
    ASSERT_NE(popups, nullptr);
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    const auto showAll = [](engine::GameObject& o, auto& self) -> void {
      o.SetActive(true);
      for (engine::GameObject* c : o.children()) self(*c, self);
    };
    engine::GameObject* crates = popups->Find("CratePanel");
    ASSERT_NE(crates, nullptr);
    showAll(*crates, showAll);
    for (int k = 1; k <= 3; ++k)
      crates->Find("Card/Slot" + std::to_string(k) + "/Value" + std::to_string(k))
          ->GetComponent<engine::Text>()
          ->text = "500";
    Frames(60);
    ExpectTextsFit("crates at " + at);
    crates->SetActive(false);

    engine::GameObject* offer = popups->Find("RandomSkinOffer");
    ASSERT_NE(offer, nullptr);
    std::string longest;
    for (const std::string& n : shop::RandomSkinNames())
      if (n.size() > longest.size()) longest = n;
    offer->SetActive(true);
    offer->Find("Card/RingBack/Skin")->GetComponent<engine::Image>()->picture = longest;
    Frames(2);
    ExpectTextsFit("skin offer at " + at);
  }
}

}  // namespace
