#pragma once
// The game's built-in pictures and sounds, registered by name by library.cpp. Each maker is
// also callable on its own (tools, tests, variations with other sizes or seeds).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "art/library.h"
#include "art/music.h"
#include "art/painter.h"

namespace art {

struct PictureRecipe {
  std::string name;
  std::function<Image()> make;
};
struct SoundRecipe {
  const char* name;
  Sound (*make)();
};

const std::vector<PictureRecipe>& BuiltinPictures();
const std::vector<SoundRecipe>& BuiltinSounds();
struct TuneRecipe {
  const char* name;
  TuneSpec (*spec)();
};
// The tunes, also among the sounds (as one whole pass each).
const std::vector<TuneRecipe>& BuiltinTunes();

// Pictures.
// Deep space that tiles vertically (and horizontally), fully opaque. One picture spans the
// width of the view, so it is made as wide as a tall phone's screen (1080 px) to stay sharp.
// Painted `bandRows` rows at a time; the picture is the same for any band.
Image MakeStarfield(int width = 1080, int height = 2160, std::uint32_t seed = 7,
                    int bandRows = kBandRows);
Image MakeTitleGlow(int width = 512, int height = 256);
Image MakeButton(int width = 512, int height = 160);
Image MakeRoundButton(int size = 256);
Image MakePanel(int size = 256);
// The panel's shape filled without any show-through: the base of a card.
Image MakePanelSolid(int size = 256);
Image MakeParticle(int size = 64);
Image MakeDisc(int size = 128);
Image MakeRingPicture(int size = 128);
Image MakeWhite(int size = 8);
Image MakePlanet(int size = 512, std::uint32_t seed = 3);
Image MakeAsteroid(int size = 256, std::uint32_t seed = 11);
// The program's icon (the menu's ship before its planet) at `size` square, and the sizes the
// desktop's icon theme is given.
Image MakeAppIcon(int size);
const std::vector<int>& AppIconSizes();

// Every ship skin, top and underside ("<name>", "<name> underside"), 256 px.
void AddSkinPictures(std::vector<PictureRecipe>& list);
// The ranked run's obstacles, pickups, particles and interface plates.
void AddRunPictures(std::vector<PictureRecipe>& list);
// The menu screens' icons, plates, rank badges and help pages.
void AddMenuPictures(std::vector<PictureRecipe>& list);

// Sounds.
Sound MakeButtonSound();
Sound MakePanelSwipe();
Sound MakeLaser();
Sound MakeExplosion();
Sound MakeCoin();
Sound MakeCoinTally();
Sound MakePowerup();
TuneSpec TitleTheme();
// The ranked run's effects, and its three tunes.
void AddRunSounds(std::vector<SoundRecipe>& list);
TuneSpec Soundtrack1();
TuneSpec Soundtrack2();
TuneSpec Soundtrack3();

}  // namespace art
