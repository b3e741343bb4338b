/*
 * Dresses a particle effect in the player's shockwave: Start looks the selected name up in a fixed
 * table and sets the particle system's picture and colour.
 */
#include "run/shockwave.h"

#include "engine/math.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "player_data/local_settings.h"
#include "shop/shockwave_cards.h"

namespace run {

namespace {

struct Look {
  const char* name;
  int material;
  engine::Color color;
};

// Each hue is shared by four entries of the table below, one per material, at alpha 110 of 255,
// about 43 percent opaque.
constexpr engine::Color kBlue = engine::Color::Rgba255(50, 115, 140, 110);
constexpr engine::Color kOrange = engine::Color::Rgba255(242, 112, 82, 110);
constexpr engine::Color kPink = engine::Color::Rgba255(242, 114, 148, 110);
constexpr engine::Color kYellow = engine::Color::Rgba255(242, 194, 136, 110);

constexpr Look kLooks[] = {
    {"Spicy Blue", 1, kBlue},     {"Spicy Orange", 1, kOrange}, {"Spicy Pink", 1, kPink},
    {"Spicy Yellow", 1, kYellow}, {"Full Blue", 2, kBlue},      {"Full Orange", 2, kOrange},
    {"Full Pink", 2, kPink},      {"Full Yellow", 2, kYellow},  {"Lil Blue", 3, kBlue},
    {"Lil Orange", 3, kOrange},   {"Lil Pink", 3, kPink},       {"Lil Yellow", 3, kYellow},
    {"Edgy Blue", 4, kBlue},      {"Edgy Orange", 4, kOrange},  {"Edgy Pink", 4, kPink},
    {"Edgy Yellow", 4, kYellow},
};

}  // namespace

void Shockwave::Start() {
  auto* particles = gameObject().GetComponent<engine::ParticleSystem>();
  if (!particles) return;
  const std::string selected = shop::SelectedShockwave();
  // The whole name must match: "Full Pink" gives picture 2 and kPink. A name outside the table
  // leaves the effect as it is.
  for (const Look& look : kLooks) {
    if (selected != look.name) continue;
    // A template with a short list keeps its own picture but still takes the colour.
    if (look.material < static_cast<int>(materialsList.size()))
      particles->picture = materialsList[look.material];
    particles->startColor = look.color;
    return;
  }
}

}  // namespace run
