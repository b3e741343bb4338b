// The registry: every picture and sound by name, the cache, custom entries.
#include "art/library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "art/builtin.h"

namespace {

// The name must match exactly; order does not matter, so the tests below do not depend on how the
// library sorts its lists.
bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The looping tunes; every other sound is a one-shot clip.
const std::vector<std::string> kLoops = {"title_theme", "soundtrack_1", "soundtrack_2",
                                         "soundtrack_3"};

// Only presence is checked, so adding a picture or sound keeps this test passing, while renaming
// or dropping a listed one fails it.
TEST(ArtLibrary, ListsTheBuiltInPicturesAndSounds) {
  const auto pictures = art::PictureNames();
  for (const char* name : {"starfield", "title_glow", "button", "button_round", "panel", "particle",
                           "circle", "ring", "white", "planet", "asteroid", "ship_default"})
    EXPECT_TRUE(Has(pictures, name)) << name;
  const auto sounds = art::SoundNames();
  for (const char* name :
       {"button",           "panel_swipe",  "laser",       "explosion", "coin",     "powerup",
        "title_theme",      "zubor_rosu",   "zubor_verde", "award_box", "death",    "level_up",
        "powerup_received", "near_miss",    "rank_up",     "rank_down", "firework", "star",
        "soundtrack_1",     "soundtrack_2", "soundtrack_3"})
    EXPECT_TRUE(Has(sounds, name)) << name;
}

TEST(ArtLibrary, EveryPictureIsAPlausibleNonEmptyImage) {
  // The names come from the library itself, so a newly added built-in picture is checked here
  // without touching the test.
  for (const std::string& name : art::PictureNames()) {
    SCOPED_TRACE(name);
    const art::Image* im = art::FindPicture(name);
    ASSERT_NE(im, nullptr);
    EXPECT_GE(im->width, 1);
    EXPECT_GE(im->height, 1);
    EXPECT_LE(im->width, 4096);
    EXPECT_LE(im->height, 4096);
    // Four bytes a pixel with no padding between rows. The offsets computed by hand in the tests
    // below, (y * width + x) * 4 + channel, rely on this.
    ASSERT_EQ(im->rgba.size(), size_t(im->width) * size_t(im->height) * 4);
    size_t visible = 0;
    // Starting at 3 and stepping by 4 visits the alpha bytes alone; each comparison adds 0 or 1,
    // so the sum is the number of pixels that are not fully clear.
    for (size_t i = 3; i < im->rgba.size(); i += 4) visible += im->rgba[i] > 0;
    EXPECT_GT(visible, 0u) << "fully transparent";
  }
}

// Sizes the game lays out against.
TEST(ArtLibrary, PicturesHaveTheirDesignedSizes) {
  struct Want {
    const char* name;
    int w, h;
  };
  for (const Want& want :
       {Want{"starfield", 1080, 2160}, Want{"button", 512, 160}, Want{"ship_default", 256, 256}}) {
    SCOPED_TRACE(want.name);
    const art::Image* im = art::FindPicture(want.name);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->width, want.w);
    EXPECT_EQ(im->height, want.h);
  }
  // The panel's size is left open; only its being square is fixed.
  const art::Image* panel = art::FindPicture("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->width, panel->height);  // nine-slice corners are a quarter of each side
}

// Pictures that sit over the background keep their corners clear; the solid ones are opaque.
TEST(ArtLibrary, SpritesHaveTransparentCornersAndFillsAreOpaque) {
  for (const char* name : {"planet", "asteroid", "ship_default", "particle", "circle", "ring",
                           "title_glow", "button", "button_round", "panel", "panel_solid"}) {
    SCOPED_TRACE(name);
    const art::Image* im = art::FindPicture(name);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->rgba[3], 0);
    // The alpha of the last pixel, at the corner opposite the first. For the 512 by 160 button
    // that is (81920 - 1) * 4 + 3 = 327679, the final byte of the buffer.
    EXPECT_EQ(im->rgba[(size_t(im->width) * size_t(im->height) - 1) * 4 + 3], 0);
  }
  for (const char* name : {"white", "starfield"}) {
    SCOPED_TRACE(name);
    const art::Image* im = art::FindPicture(name);
    ASSERT_NE(im, nullptr);
    for (size_t i = 3; i < im->rgba.size(); i += 4)
      ASSERT_EQ(im->rgba[i], 255) << "pixel " << i / 4;
  }
}

// A card's base hides what is under it: opaque everywhere inside its rounded corners.
TEST(ArtLibrary, SolidPanelIsOpaqueInsideItsCorners) {
  const art::Image* im = art::FindPicture("panel_solid");
  ASSERT_NE(im, nullptr);
  // Multiplying before dividing matters in integers: 15 / 100 on its own would be 0 and the inset
  // would vanish. A width of 256 gives 3840 / 100 = 38 pixels. The same inset serves both axes.
  const int w = im->width, h = im->height, inset = w * 15 / 100;
  for (int y = inset; y < h - inset; ++y)
    for (int x = inset; x < w - inset; ++x)
      ASSERT_EQ(im->rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3], 255) << x << "," << y;
  for (int y = 6; y < h - 6; ++y)  // the edges' middles too, where no corner rounds them
    ASSERT_EQ(im->rgba[(size_t(y) * size_t(w) + size_t(w / 2)) * 4 + 3], 255) << y;
}

// The star field is painted in bands of rows; the band changes nothing in the picture.
TEST(ArtLibrary, StarfieldIsTheSameWhateverBandItIsPaintedIn) {
  struct Case {
    int w, h, rows;
  };
  // Bands of 7 do not divide 192 rows (27 bands and 3 rows over), so a short last band is covered;
  // bands of 64 fit exactly three times. The last case takes the size of the registered star field
  // and the library's own band height.
  for (const Case& c : {Case{96, 192, 7}, Case{96, 192, 64}, Case{1080, 2160, art::kBandRows}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in bands of " << c.rows);
    // A band as tall as the picture paints it in one go, which makes this the reference. Both
    // calls must pass the same third argument, so that only the band height differs.
    const art::Image whole = art::MakeStarfield(c.w, c.h, 7, c.h);
    const art::Image banded = art::MakeStarfield(c.w, c.h, 7, c.rows);
    ASSERT_EQ(banded.rgba.size(), whole.rgba.size());
    EXPECT_TRUE(banded.rgba == whole.rgba);
  }
}

TEST(ArtLibrary, StarfieldTilesVertically) {
  const art::Image* im = art::FindPicture("starfield");
  ASSERT_NE(im, nullptr);
  const int w = im->width, h = im->height;
  // Alpha is left out because the star field is opaque throughout and would only add zeros. The
  // bytes are widened to int so that the difference can be negative before abs takes its size.
  auto rowDiff = [&](int a, int b) {  // mean absolute difference per channel, in levels
    double sum = 0;
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        sum += std::abs(int(im->rgba[(size_t(a) * size_t(w) + size_t(x)) * 4 + size_t(c)]) -
                        int(im->rgba[(size_t(b) * size_t(w) + size_t(x)) * 4 + size_t(c)]));
    return sum / (w * 3);
  };
  // The average over the h - 1 pairs of neighbouring rows inside the picture, the yardstick for
  // the seam.
  double inside = 0;
  for (int y = 1; y < h; ++y) inside += rowDiff(y - 1, y);
  inside /= h - 1;
  // Stacked on itself, the picture's last row lies directly against its first.
  const double seam = rowDiff(h - 1, 0);
  // Two limits apply: this fixed one and a relative one below. With an inside mean of 0.5 the
  // relative limit is 2.0 and decides; above a mean of 1.0 this one is the tighter.
  EXPECT_LT(seam, 3.0);
  // The seam is no more visible than any other pair of neighbouring rows.
  EXPECT_LT(seam, 2 * inside + 1.0) << "inside " << inside;
}

TEST(ArtLibrary, EverySoundIsAudibleAndClickFree) {
  for (const std::string& name : art::SoundNames()) {
    SCOPED_TRACE(name);
    const art::Sound* s = art::FindSound(name);
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->samples.empty());
    EXPECT_GT(s->sampleRate, 0);
    float peak = 0;
    for (float x : s->samples) {
      // Checked before the peak is taken, because std::max(peak, NaN) returns peak and a NaN
      // sample would otherwise go unnoticed.
      ASSERT_TRUE(std::isfinite(x));
      peak = std::max(peak, std::fabs(x));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    // The looping tunes skip the silent-ends and three-second limits; TunesLoopSeamlessly holds
    // them to limits of their own.
    if (Has(kLoops, name)) continue;  // see below
    // A one-shot is surrounded by silence, so a first or last sample far from zero would be a
    // sudden step, heard as a click.
    EXPECT_LT(std::fabs(s->samples.front()), 0.01f);
    EXPECT_LT(std::fabs(s->samples.back()), 0.01f);
    EXPECT_LT(s->Seconds(), 3.0);
  }
}

TEST(ArtLibrary, TunesLoopSeamlessly) {
  for (const std::string& name : kLoops) {
    SCOPED_TRACE(name);
    const art::Sound* s = art::FindSound(name);
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->Seconds(), 120.0);  // one pass of the score
    EXPECT_LE(s->Seconds(), 200.0);
    const auto& v = s->samples;
    float jump = 0;
    double rms = 0;
    // The largest step between neighbouring samples. It catches clicks inside the tune and also
    // serves below as the measure for the step at the loop point.
    for (size_t i = 1; i < v.size(); ++i) jump = std::max(jump, std::fabs(v[i] - v[i - 1]));
    for (float x : v) rms += double(x) * x;
    rms = std::sqrt(rms / double(v.size()));
    EXPECT_LT(jump, 0.25f);
    EXPECT_LT(std::fabs(v.back() - v.front()), 0.05f);
    EXPECT_LT(std::fabs(v.front()), 0.02f);  // a cold start does not click either
    // Going from the last sample back to the first may be no larger a step than the tune already
    // makes elsewhere. The floor of 1e-4 keeps the limit from becoming vanishingly small.
    EXPECT_LE(std::fabs(v.back() - v.front()), std::max(jump, 1e-4f));
    EXPECT_GT(rms, 0.02);  // music throughout, not a lone note
  }
}

// The run's tunes are told apart by length (tempo and bars) and content.
TEST(ArtLibrary, RunTunesDiffer) {
  std::vector<const art::Sound*> tunes;
  for (const char* name : {"soundtrack_1", "soundtrack_2", "soundtrack_3", "title_theme"}) {
    tunes.push_back(art::FindSound(name));
    ASSERT_NE(tunes.back(), nullptr) << name;
  }
  // Starting b at a + 1 compares each pair once and no tune with itself: six pairs for four tunes.
  for (size_t a = 0; a < tunes.size(); ++a)
    for (size_t b = a + 1; b < tunes.size(); ++b)
      EXPECT_NE(tunes[a]->samples.size(), tunes[b]->samples.size()) << a << " vs " << b;
}

// A failed lookup gives null, not a substitute picture or sound, and the empty name is treated
// like any other unknown one.
TEST(ArtLibrary, UnknownNamesGiveNull) {
  EXPECT_EQ(art::FindPicture("no_such_picture"), nullptr);
  EXPECT_EQ(art::FindSound("no_such_sound"), nullptr);
  EXPECT_EQ(art::FindPicture(""), nullptr);
}

TEST(ArtLibrary, CachesWhatItMade) {
  const art::Image* a = art::FindPicture("circle");
  ASSERT_NE(a, nullptr);
  // Pointers are compared, not pixels: the second lookup must return the very same object, not an
  // equal copy.
  EXPECT_EQ(art::FindPicture("circle"), a);
  const art::Sound* s = art::FindSound("coin");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(art::FindSound("coin"), s);
}

TEST(ArtLibrary, ThreadsAskingAtOnceGetTheSamePicture) {
  // A name of its own, not looked up before the threads start, so that they compete for the first
  // making and not for an entry already cached.
  art::RegisterPicture("test_concurrent", [] {
    art::Image im;
    im.width = im.height = 16;
    im.rgba.assign(16 * 16 * 4, 255);
    return im;
  });
  std::vector<const art::Image*> got(4, nullptr);
  std::vector<std::thread> threads;
  // The index is captured by value because the loop goes on changing it while the thread runs.
  // Each thread writes only its own slot, so the vector needs no lock.
  for (size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&got, i] { got[i] = art::FindPicture("test_concurrent"); });
  // All threads are joined before any assertion: a failing ASSERT returns from the test, and
  // destroying a thread still joinable would end the whole program.
  for (auto& t : threads) t.join();
  // Without this check four null results would count as the same picture.
  ASSERT_NE(got[0], nullptr);
  for (const art::Image* p : got) EXPECT_EQ(p, got[0]);
}

TEST(ArtLibrary, CustomEntriesAreMadeOnceAndListed) {
  int made = 0;
  art::RegisterPicture("test_custom_picture", [&made] {
    ++made;
    art::Image im;
    im.width = 2;
    im.height = 3;
    im.rgba.assign(2 * 3 * 4, 200);
    return im;
  });
  art::RegisterSound("test_custom_sound", [] {
    art::Sound s;
    s.sampleRate = 8000;
    // 800 samples at 8000 a second make 0.1 s. The second sine runs through half a turn and so
    // fades the tone in from zero and back to nearly zero, which keeps the clip within the limits
    // for one-shots above.
    for (int i = 0; i < 800; ++i)
      s.samples.push_back(0.5f * std::sin(float(i) * 0.3f) * std::sin(3.14159f * float(i) / 800.f));
    return s;
  });
  EXPECT_TRUE(Has(art::PictureNames(), "test_custom_picture"));
  EXPECT_TRUE(Has(art::SoundNames(), "test_custom_sound"));
  // Neither registering nor listing a name runs its recipe; the first lookup does.
  EXPECT_EQ(made, 0) << "made before anyone asked";
  const art::Image* im = art::FindPicture("test_custom_picture");
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->width, 2);
  EXPECT_EQ(im->height, 3);
  EXPECT_EQ(art::FindPicture("test_custom_picture"), im);
  EXPECT_EQ(made, 1);
  const art::Sound* s = art::FindSound("test_custom_sound");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sampleRate, 8000);
  EXPECT_EQ(s->samples.size(), 800u);
}

TEST(ArtLibrary, ReRegisteringReplacesTheRecipeAndKeepsOldPointersValid) {
  art::RegisterPicture("test_replaced", [] {
    art::Image im;
    im.width = im.height = 1;
    im.rgba = {1, 2, 3, 255};
    return im;
  });
  // Looked up before the name is registered again, so that the first picture exists and a pointer
  // to it is held when its recipe is replaced.
  const art::Image* first = art::FindPicture("test_replaced");
  ASSERT_NE(first, nullptr);
  art::RegisterPicture("test_replaced", [] {
    art::Image im;
    im.width = im.height = 2;
    im.rgba.assign(16, 255);
    return im;
  });
  // The new recipe must win over the picture already cached under this name, while the old picture
  // stays in memory for those who hold it.
  const art::Image* second = art::FindPicture("test_replaced");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->width, 2);
  EXPECT_EQ(first->width, 1);  // still readable
  EXPECT_EQ(first->rgba[0], 1);
}

TEST(ArtLibrary, MadeForACallerItIsNotKeptTwice) {
  int made = 0;
  art::RegisterPicture("test_made_once", [&made] {
    ++made;
    art::Image im;
    im.width = im.height = 1;
    im.rgba = {9, 8, 7, 255};
    return im;
  });
  // MakePicture hands over a picture by value in an optional, where FindPicture returns a pointer
  // to the cached one. With nothing cached, each call runs the recipe, so two calls bring the
  // count to 2.
  const std::optional<art::Image> a = art::MakePicture("test_made_once");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->rgba[0], 9);
  art::MakePicture("test_made_once");
  EXPECT_EQ(made, 2) << "the library kept a copy of what it handed over";
  // Once cached by a lookup, a copy of the cached one, made no more.
  art::FindPicture("test_made_once");
  EXPECT_EQ(art::MakePicture("test_made_once")->rgba[2], 7);
  // The lookup ran the recipe a third time and cached the result; the MakePicture after it copied
  // that and left the count at 3.
  EXPECT_EQ(made, 3);
  // Unknown names give an empty optional, the counterpart of the null pointer from the Find
  // functions.
  EXPECT_FALSE(art::MakePicture("no_such_picture"));
  EXPECT_FALSE(art::MakeSound("no_such_sound"));
  ASSERT_TRUE(art::MakeSound("coin"));
  EXPECT_FALSE(art::MakeSound("coin")->samples.empty());
}

}  // namespace
