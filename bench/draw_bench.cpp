// One frame of the SDL backend (200 sprites of a few pictures and 10 text labels, drawn straight
// into the window and presented) against SDL drawing the same textures by hand, the same way and
// turned the same way, on the same kind of renderer. Both run headless on the software renderer, so
// the ratio is the backend's overhead.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "art/library.h"
#include "backend/sdl/platform.h"
#include "backend/sdl/text_renderer.h"

namespace {

constexpr int kW = 540, kH = 960;
constexpr int kSprites = 200, kLabels = 10, kPictures = 4;
// Smaller than the 64-pixel pictures, so every sprite is scaled by 0.75 on its way to the window.
constexpr float kSpriteSize = 48;
constexpr float kTextSize = 32;

std::string PictureName(int i) { return "draw_bench.picture" + std::to_string(i); }

// Usable seeds are limited by the bytes below: red 80 + 40 * seed and green 255 - 50 * seed stay
// in range for seeds 0 to 3, giving at most 200 and at least 105.
art::Image MakePicture(int seed) {
  // A soft disc with a tint of its own: alpha edges, like the game's sprites.
  art::Image img;
  img.width = img.height = 64;
  img.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Distance from the centre in units of 32 pixels. Alpha is full up to d = 0.75 (24 pixels
      // out), then falls to 0 at d = 1; in the corners d is about 1.39 and the clamp keeps alpha
      // at 0.
      const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.f;
      const float a = std::clamp((1.f - d) * 4.f, 0.f, 1.f);
      std::uint8_t* p = &img.rgba[(y * 64 + x) * 4];
      p[0] = static_cast<std::uint8_t>(80 + 40 * seed);
      p[1] = static_cast<std::uint8_t>(255 - 50 * seed);
      p[2] = static_cast<std::uint8_t>(120 + x * 2);
      p[3] = static_cast<std::uint8_t>(a * 255);
    }
  return img;
}

void RegisterPictures() {
  // Both benchmarks call this, and each runs more than once in a process, so the flag keeps the
  // registration to one.
  static bool done = false;
  if (done) return;
  done = true;
  for (int i = 0; i < kPictures; ++i)
    art::RegisterPicture(PictureName(i), [i] { return MakePicture(i); });
}

struct Sprite {
  float x, y;
  int picture;
};

// The fixed seed gives both benchmarks the same layout. The multiply wraps at 32 bits by design,
// and the shift drops the low bits, which repeat soonest in such a generator.
std::vector<Sprite> Sprites() {
  std::vector<Sprite> s;
  std::uint32_t r = 12345;
  const auto next = [&r](int mod) {
    r = r * 1664525u + 1013904223u;
    return static_cast<int>((r >> 8) % static_cast<std::uint32_t>(mod));
  };
  // x is at most 491 and y at most 911, so a 48-pixel sprite stays inside the window. Neighbours
  // in the list never share a picture, so the texture changes at every sprite.
  for (int i = 0; i < kSprites; ++i)
    s.push_back(
        {static_cast<float>(next(kW - 48)), static_cast<float>(next(kH - 48)), i % kPictures});
  return s;
}

std::string Label(int i) { return "Score " + std::to_string(1000 * (i + 1)); }

// The angle of the turned case, the same on both sides.
constexpr float kTurn = 0.3f;  // radians

// Mean seconds per raw frame, axis-aligned [0] and turned [1], kept so that the backend's
// benchmark of the same case can report the ratio.
double g_rawSeconds[2] = {0, 0};

// Everything is made before the clock starts, so only clearing, copying and presenting are timed.
// An early return leaves g_rawSeconds as it was.
void RawFrames(benchmark::State& state) {
  RegisterPictures();
  const bool turned = state.range(0) != 0;
  // SDL turns by degrees: 0.3 radians is about 17.19.
  constexpr double kDegrees = kTurn * 180.0 / 3.14159265358979;
  // Override priority beats a video driver set in the environment.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    state.SkipWithError("SDL or SDL_ttf would not start");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("raw", 0, 0, kW, kH, 0);
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  std::vector<SDL_Texture*> pictures;
  for (int i = 0; i < kPictures; ++i) {
    const art::Image* img = art::FindPicture(PictureName(i));
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, as MakePicture writes them.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       img->width, img->height);
    SDL_UpdateTexture(t, nullptr, img->rgba.data(), img->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // as the backend makes its pictures
    pictures.push_back(t);
  }
  // SDL_RWFromConstMem does not copy, so the font data must outlive the font; these vectors last
  // until the function returns.
  std::vector<std::uint8_t> regular, bold;
  if (!backend::sdl::LoadFontFiles(backend::sdl::FontSearchDirs(), regular, bold, nullptr)) {
    state.SkipWithError("no DejaVu Sans");
    return;
  }
  TTF_Font* font =
      TTF_OpenFontRW(SDL_RWFromConstMem(regular.data(), static_cast<int>(regular.size())), 1,
                     static_cast<int>(kTextSize));
  std::vector<SDL_Texture*> labels;
  for (int i = 0; i < kLabels; ++i) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, Label(i).c_str(), SDL_Color{255, 255, 255, 255});
    labels.push_back(SDL_CreateTextureFromSurface(renderer, s));
    SDL_FreeSurface(s);
  }
  const auto sprites = Sprites();

  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 5, 5, 20, 255);
    SDL_RenderClear(renderer);
    for (const auto& s : sprites) {
      const SDL_FRect dst{s.x, s.y, kSpriteSize, kSpriteSize};
      // The null centre turns the sprite about its own middle, as PlatformFrames does when it
      // computes corners.
      if (turned)
        SDL_RenderCopyExF(renderer, pictures[s.picture], nullptr, &dst, kDegrees, nullptr,
                          SDL_FLIP_NONE);
      else
        SDL_RenderCopyF(renderer, pictures[s.picture], nullptr, &dst);
    }
    for (int i = 0; i < kLabels; ++i) {
      int w = 0, h = 0;
      SDL_QueryTexture(labels[i], nullptr, nullptr, &w, &h);
      const SDL_Rect dst{20, 40 + i * 90, w, h};
      SDL_RenderCopy(renderer, labels[i], nullptr, &dst);
    }
    // SDL may queue draw calls until the present, so it belongs inside the timed loop.
    SDL_RenderPresent(renderer);
  }
  // Each run overwrites the last, so the final, longest one counts. The max guards the division
  // when no iteration ran.
  g_rawSeconds[turned ? 1 : 0] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));

  // Textures go before their renderer, which would free them itself and leave these pointers
  // dangling; the font goes before TTF_Quit.
  for (auto* t : labels) SDL_DestroyTexture(t);
  for (auto* t : pictures) SDL_DestroyTexture(t);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
}

void PlatformFrames(benchmark::State& state) {
  RegisterPictures();
  backend::sdl::Options o;
  o.width = kW;
  o.height = kH;
  o.headless = true;
  std::string error;
  auto platform = backend::sdl::Platform::Open(o, &error);
  if (!platform) {
    state.SkipWithError(error.c_str());
    return;
  }
  const bool rotated = state.range(0) != 0;
  engine::DrawList list;
  list.clearColor = engine::Color::Rgba255(5, 5, 20);
  for (const auto& s : Sprites()) {
    // The unturned case uses exactly 1 and 0, so its corners stay axis-aligned.
    const float c = rotated ? std::cos(kTurn) : 1.f, n = rotated ? std::sin(kTurn) : 0.f;
    const float h = kSpriteSize * 0.5f, cx = s.x + h, cy = s.y + h;
    // Turns an offset from the sprite's centre, clockwise with y down. A sprite at (100, 200) has
    // its centre at (124, 224), and its top-left corner lands near (108.2, 194.0).
    const auto at = [&](float dx, float dy) {
      return engine::Vec2{cx + dx * c - dy * n, cy + dx * n + dy * c};
    };
    const engine::Vec2 corners[4] = {at(-h, -h), at(h, -h), at(h, h), at(-h, h)};
    list.AddQuad(PictureName(s.picture), engine::BlendMode::Alpha, corners, engine::Color::White());
  }
  engine::TextStyle style;
  style.size = kTextSize;
  style.align = engine::TextAlign::TopLeft;
  style.wrap = false;
  // Top-left alignment without wrapping puts each label where RawFrames copies it.
  for (int i = 0; i < kLabels; ++i) list.AddText(Label(i), style, 20, 40.f + i * 90, 500, 60);

  platform->Render(list);  // the pictures made before anything is timed
  platform->FinishPictures();
  const auto start = std::chrono::steady_clock::now();
  // The list is built once, so building it is not part of the measured cost.
  for (auto _ : state) {
    platform->Render(list);
    platform->Present();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  // Left out unless RawFrames has already measured the same case; 1.2 would mean a fifth more time
  // than plain SDL.
  if (const double raw = g_rawSeconds[rotated ? 1 : 0]; raw > 0)
    state.counters["x_raw_sdl"] = seconds / raw;
  state.SetLabel(rotated ? "sprites turned 0.3 rad (triangle path)" : "axis-aligned sprites");
}

// Registered before PlatformFrames, which needs its result. Argument 0 is axis-aligned, 1 turned;
// real time matches the steady clock read inside.
BENCHMARK(RawFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PlatformFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
