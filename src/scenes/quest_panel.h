#pragma once
// The quest list and the candy quest's information panel: each one opening button on the screen
// that places it, and a panel on a canvas of its own over that screen.
#include "engine/object.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace screen_base {
class SFXPlayer;
}
namespace progression {
class Quest;
class ChristmasQuest;
}  // namespace progression

namespace scenes::parts {

struct QuestPanel {
  engine::Button* opener = nullptr;  // round, with the badge of quests ready
  engine::GameObject* panel = nullptr;
  progression::Quest* quest = nullptr;
};
// The opening button goes on `parent` at `anchor` + `offset`, `size` across.
QuestPanel BuildQuestPanel(engine::Scene& scene, engine::GameObject& parent, engine::Anchor anchor,
                           engine::Vec2 offset, float size, screen_base::SFXPlayer& sfx);

struct CandyPanel {
  engine::Button* opener = nullptr;
  engine::GameObject* panel = nullptr;  // hidden until the button shows it
  progression::ChristmasQuest* quest = nullptr;
};
CandyPanel BuildCandyPanel(engine::Scene& scene, engine::GameObject& parent, engine::Anchor anchor,
                           engine::Vec2 offset, float size, screen_base::SFXPlayer& sfx);

// The canvases of the two panels: over a screen's own panels (10) and under its popups (30).
inline constexpr int kQuestCanvasOrder = 20;

}  // namespace scenes::parts
