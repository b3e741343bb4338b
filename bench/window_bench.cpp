// The game's own frames, drawn by the backend and by a bare SDL program that replays the same draw
// lists with plain SDL calls (the same pictures uploaded the same way, the same sprites, turns and
// blend modes, the texts made once), in the same run: the ratio is the backend's cost over drawing
// the frame at all. Processor time of the whole process, since the GL rasteriser draws on threads
// of its own.
//
// Offscreen on the software renderer, always (a replay that no longer draws what the backend draws
// fails here). In a window too, when there is a display: at the size of WINDOW_BENCH_SIZE (WxH,
// small by default; 1080x1920 for the figures), e.g. on Xvfb with Mesa's software GL.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "art/library.h"
#include "backend/null/null_backend.h"
#include "backend/sdl/platform.h"
#include "backend/sdl/text_renderer.h"
#include "engine/log.h"
#include "engine/world.h"
#include "scenes/scenes.h"

namespace {

constexpr int kFrames = 60;  // a second of the menu, replayed over and over

struct Size {
  int w, h;
};

Size WindowSize() {
  Size s{270, 480};
  if (const char* v = std::getenv("WINDOW_BENCH_SIZE"))
    if (std::sscanf(v, "%dx%d", &s.w, &s.h) != 2 || s.w <= 0 || s.h <= 0) {
      std::fprintf(stderr, "window_bench: WINDOW_BENCH_SIZE is WxH, not '%s'\n", v);
      std::exit(2);
    }
  return s;
}

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "window_bench: %s\n", why.c_str());
  std::exit(1);
}

// A second of the start menu as the game draws it, after half a second to settle.
std::vector<engine::DrawList> MenuFrames(Size size) {
  engine::SetLogSink([](std::string_view) {});
  backend::null::NullAudio audio;
  engine::World world(5);
  world.Audio().SetPort(&audio);
  world.Screen() = {size.w, size.h};
  scenes::RegisterAll(world);
  world.LoadScene("StartMenu", engine::LoadType::AtOnceReplace);
  for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
  std::vector<engine::DrawList> frames;
  for (int i = 0; i < kFrames; ++i) {
    world.Step(1.0 / 60);
    frames.push_back(world.BuildDrawList());
  }
  if (frames.front().commands.empty()) Fail("the menu draws nothing");
  return frames;
}

const std::vector<engine::DrawList>& Frames(Size size) {
  static std::map<std::pair<int, int>, std::vector<engine::DrawList>> made;
  auto& f = made[{size.w, size.h}];
  if (f.empty()) f = MenuFrames(size);
  return f;
}

SDL_BlendMode ToSdl(engine::BlendMode b) {
  return b == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Vertex ToSdl(const engine::Vertex& v) {
  return {{v.position.x, v.position.y},
          {v.color.R8(), v.color.G8(), v.color.B8(), v.color.A8()},
          {v.uv.x, v.uv.y}};
}

// What a bare program would write: textures made once, then for each command of the list the
// one SDL call that draws it.
class RawReplay {
 public:
  // Sprites: one copy per sprite (turned ones turned by SDL), as a program of sprites draws them.
  // Batched: each command's triangles in one call, as the list hands them.
  enum class Way { Sprites, Batched };
  RawReplay(SDL_Renderer* renderer, Way way) : r_(renderer), way_(way) {
    if (TTF_Init() != 0) Fail("SDL_ttf would not start");
    if (!backend::sdl::LoadFontFiles(backend::sdl::FontSearchDirs(), regular_, bold_, nullptr))
      Fail("no DejaVu Sans");
  }
  ~RawReplay() {
    for (auto& [name, t] : pictures_) SDL_DestroyTexture(t);
    for (auto& [key, t] : texts_) {
      SDL_DestroyTexture(t.fill);
      if (t.outline) SDL_DestroyTexture(t.outline);
    }
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
  }

  void Frame(const engine::DrawList& list) {
    const engine::Color& cc = list.clearColor;
    SDL_SetRenderDrawColor(r_, cc.R8(), cc.G8(), cc.B8(), 255);
    SDL_RenderClear(r_);
    for (const engine::DrawCommand& c : list.commands) {
      if (c.kind == engine::DrawCommand::Kind::Text)
        Text(c);
      else
        Triangles(list, c);
    }
  }

 private:
  struct TextTextures {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int w = 0, h = 0, pad = 0;
  };

  SDL_Texture* Picture(const std::string& name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    SDL_Texture* t = nullptr;
    if (std::optional<art::Image> img = art::MakePicture(name)) {
      t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->width,
                            img->height);
      SDL_UpdateTexture(t, nullptr, img->rgba.data(), img->width * 4);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      bool opaque = true;
      for (size_t i = 3; i < img->rgba.size() && opaque; i += 4) opaque = img->rgba[i] == 255;
      opaque_[t] = opaque;
    }
    return pictures_[name] = t;
  }

  void Triangles(const engine::DrawList& list, const engine::DrawCommand& c) {
    if (c.vertexCount <= 0) return;
    const engine::Vertex* v = list.vertices.data() + c.firstVertex;
    SDL_Texture* tex = c.picture.empty() ? nullptr : Picture(c.picture);
    if (!c.picture.empty() && !tex) return;
    if (tex && c.vertexCount % 6 == 0 && way_ == Way::Sprites) {
      bool sprites = true;
      for (int q = 0; q < c.vertexCount && sprites; q += 6) sprites = IsSprite(v + q);
      if (sprites) {
        for (int q = 0; q < c.vertexCount; q += 6) Sprite(v + q, tex, c);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        return;
      }
    }
    verts_.clear();
    for (int i = 0; i < c.vertexCount; ++i) verts_.push_back(ToSdl(v[i]));
    if (tex)
      SDL_SetTextureBlendMode(tex, ToSdl(c.blend));
    else
      SDL_SetRenderDrawBlendMode(r_, ToSdl(c.blend));
    SDL_RenderGeometry(r_, tex, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
  }

  // A quad as the list makes it (tl, tr, br, tl, br, bl) of one colour, a rectangle however
  // turned, its uvs a rectangle inside the picture: what a program draws with one copy.
  static bool IsSprite(const engine::Vertex* v) {
    const auto same = [](const engine::Vertex& a, const engine::Vertex& b) {
      return a.position.x == b.position.x && a.position.y == b.position.y && a.uv.x == b.uv.x &&
             a.uv.y == b.uv.y && a.color == b.color;
    };
    if (!same(v[3], v[0]) || !same(v[4], v[2])) return false;
    for (int i = 1; i < 6; ++i)
      if (!(v[i].color == v[0].color)) return false;
    const engine::Vertex &tl = v[0], &tr = v[1], &br = v[2], &bl = v[5];
    if (tl.uv.y != tr.uv.y || bl.uv.y != br.uv.y || tl.uv.x != bl.uv.x || tr.uv.x != br.uv.x)
      return false;
    for (const engine::Vertex* p : {&tl, &br})
      if (p->uv.x < 0 || p->uv.x > 1 || p->uv.y < 0 || p->uv.y > 1) return false;
    const float ax = tr.position.x - tl.position.x, ay = tr.position.y - tl.position.y;
    const float bx = bl.position.x - tl.position.x, by = bl.position.y - tl.position.y;
    const float dx = br.position.x - bl.position.x, dy = br.position.y - bl.position.y;
    const float len = std::hypot(ax, ay) * std::hypot(bx, by);
    return len > 0 && std::abs(ax * bx + ay * by) <= 1e-3f * len && std::abs(dx - ax) < 0.01f &&
           std::abs(dy - ay) < 0.01f;
  }

  void Sprite(const engine::Vertex* v, SDL_Texture* tex, const engine::DrawCommand& c) {
    const engine::Vertex &tl = v[0], &tr = v[1], &br = v[2], &bl = v[5];
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float ax = tr.position.x - tl.position.x, ay = tr.position.y - tl.position.y;
    const float bx = bl.position.x - tl.position.x, by = bl.position.y - tl.position.y;
    const float w = std::hypot(ax, ay), h = std::hypot(bx, by);
    int flip = SDL_FLIP_NONE;
    if (ax * by - ay * bx < 0) flip ^= SDL_FLIP_VERTICAL;  // mirrored
    float u0 = tl.uv.x, u1 = br.uv.x, v0 = tl.uv.y, v1 = br.uv.y;
    if (u0 > u1) std::swap(u0, u1), flip ^= SDL_FLIP_HORIZONTAL;
    if (v0 > v1) std::swap(v0, v1), flip ^= SDL_FLIP_VERTICAL;
    const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)),
                       static_cast<int>(std::lround(v0 * th)),
                       std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                       std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
    const float cx = (tl.position.x + br.position.x) * 0.5f;
    const float cy = (tl.position.y + br.position.y) * 0.5f;
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    const engine::Color& k = tl.color;
    SDL_SetTextureColorMod(tex, k.R8(), k.G8(), k.B8());
    SDL_SetTextureAlphaMod(tex, k.A8());
    // An opaque picture drawn opaque needs no blending: a careful program says so.
    const bool over = opaque_[tex] && k.A8() == 255 && c.blend == engine::BlendMode::Alpha;
    SDL_SetTextureBlendMode(tex, over ? SDL_BLENDMODE_NONE : ToSdl(c.blend));
    const double angle = std::atan2(ay, ax) * 180.0 / 3.14159265358979;
    if (angle == 0 && flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(r_, tex, &src, &dst);
    else
      SDL_RenderCopyExF(r_, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }

  TTF_Font* Font(int size, bool bold, int outline) {
    const auto key = std::make_tuple(size, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const auto& data = bold ? bold_ : regular_;
    TTF_Font* f =
        TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, size);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    return fonts_[key] = f;
  }

  SDL_Texture* TextTexture(TTF_Font* font, const engine::DrawCommand& c, int wrap) {
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(font, c.text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(0, wrap)));
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    return t;
  }

  const TextTextures* Texts(const engine::DrawCommand& c) {
    const engine::TextStyle& st = c.style;
    const int size = backend::sdl::TextPixelSize(c), wrap = backend::sdl::TextWrapWidth(c);
    const int outline = st.outline > 0 ? std::max(1, static_cast<int>(std::lround(st.outline))) : 0;
    const auto key = std::make_tuple(c.text, size, st.bold, wrap, outline);
    if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
    TextTextures t;
    TTF_Font* font = Font(size, st.bold, 0);
    if (font) t.fill = TextTexture(font, c, wrap);
    if (t.fill && outline > 0)
      if (TTF_Font* f = Font(size, st.bold, outline)) t.outline = TextTexture(f, c, wrap);
    if (t.fill) SDL_QueryTexture(t.fill, nullptr, nullptr, &t.w, &t.h);
    t.pad = outline;
    return &(texts_[key] = t);
  }

  void Text(const engine::DrawCommand& c) {
    if (c.text.empty() || !(c.style.size > 0)) return;
    const TextTextures* t = Texts(c);
    if (!t || !t->fill) return;
    const int align = static_cast<int>(c.style.align), h = align % 3, v = align / 3;
    const float x = c.boxX + (h == 0 ? 0.f : h == 1 ? (c.boxW - t->w) * 0.5f : c.boxW - t->w);
    const float y = c.boxY + (v == 0 ? 0.f : v == 1 ? (c.boxH - t->h) * 0.5f : c.boxH - t->h);
    const auto put = [&](SDL_Texture* tex, engine::Color k, float dx, float dy, int pad) {
      int w = 0, hh = 0;
      SDL_QueryTexture(tex, nullptr, nullptr, &w, &hh);
      SDL_SetTextureBlendMode(tex, ToSdl(c.blend));
      SDL_SetTextureColorMod(tex, k.R8(), k.G8(), k.B8());
      SDL_SetTextureAlphaMod(tex, k.A8());
      const SDL_FRect dst{std::round(x + dx - pad), std::round(y + dy - pad), float(w), float(hh)};
      const SDL_FPoint centre{c.boxX + c.boxW * 0.5f - dst.x, c.boxY + c.boxH * 0.5f - dst.y};
      if (c.rotation == 0)
        SDL_RenderCopyF(r_, tex, nullptr, &dst);
      else
        SDL_RenderCopyExF(r_, tex, nullptr, &dst, -c.rotation, &centre, SDL_FLIP_NONE);
    };
    const engine::TextStyle& st = c.style;
    if (st.shadow) {
      const float d = std::max(1.f, std::round(st.size * 0.05f));
      put(t->outline ? t->outline : t->fill, engine::Color(0, 0, 0, 0.5f * st.color.a), d, d,
          t->outline ? t->pad : 0);
    }
    if (t->outline) put(t->outline, st.outlineColor, 0, 0, t->pad);
    put(t->fill, st.color, 0, 0, 0);
  }

  SDL_Renderer* r_;
  Way way_;
  std::vector<std::uint8_t> regular_, bold_;
  std::map<std::string, SDL_Texture*> pictures_;
  std::map<SDL_Texture*, bool> opaque_;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, bool, int, int>, TextTextures> texts_;
  std::vector<SDL_Vertex> verts_;
};

double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// A window's frames keep to 60 a second as the game's loop keeps them (vsync, then a sleep for
// the rest of the frame): the GL rasteriser's threads cost otherwise when they never rest.
class Pace {
 public:
  explicit Pace(bool on) : on_(on) {}
  void FrameStart() { start_ = std::chrono::steady_clock::now(); }
  void FrameEnd() const {
    if (!on_) return;
    const auto end = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(1.0 / 60));
    if (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point start_;
};

// Each raw way's processor seconds per frame, [offscreen, window][sprites, batched], kept so that
// the backend's benchmark can report the ratio to the cheaper one. A benchmark runs more than once
// (a short run first, to size the real one); the last run is the one that counts.
double g_raw[2][2] = {{0, 0}, {0, 0}};

double CheaperRaw(bool windowed) {
  const double a = g_raw[windowed][0], b = g_raw[windowed][1];
  return a > 0 && b > 0 ? std::min(a, b) : std::max(a, b);
}

struct RawTarget {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<RawReplay> replay;
  RawTarget(bool windowed, Size size, RawReplay::Way way = RawReplay::Way::Sprites) {
    if (windowed) {
      // Hints outlive SDL_Quit: the offscreen run before must not leak into the window.
      for (const char* h : {SDL_HINT_VIDEODRIVER, SDL_HINT_FRAMEBUFFER_ACCELERATION})
        SDL_ResetHint(h);
    } else {
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail(std::string("SDL would not start: ") + SDL_GetError());
    window = SDL_CreateWindow("raw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                              windowed ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : 0);
    // The renderers the backend asks for, so that both draw through the same path.
    renderer = SDL_CreateRenderer(
        window, -1,
        windowed ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_SOFTWARE);
    if (!window || !renderer) Fail(std::string("no window or renderer: ") + SDL_GetError());
    replay = std::make_unique<RawReplay>(renderer, way);
  }
  ~RawTarget() {
    replay.reset();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

void RawFrames(benchmark::State& state) {
  const bool windowed = state.range(0) != 0;
  const auto way = state.range(1) != 0 ? RawReplay::Way::Batched : RawReplay::Way::Sprites;
  const Size size = windowed ? WindowSize() : Size{270, 480};
  const auto& frames = Frames(size);
  RawTarget target(windowed, size, way);
  // Every texture made before timing, and each frame shown: SDL queues what is drawn until the
  // present, and a backlog would land on the first timed frame.
  for (const auto& f : frames) {
    target.replay->Frame(f);
    SDL_RenderPresent(target.renderer);
  }
  size_t i = 0;
  Pace pace(windowed);
  const double start = CpuSeconds();
  for (auto _ : state) {
    pace.FrameStart();
    target.replay->Frame(frames[i++ % frames.size()]);
    SDL_RenderPresent(target.renderer);
    SDL_PumpEvents();
    pace.FrameEnd();
  }
  const double seconds =
      (CpuSeconds() - start) /
      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  g_raw[windowed][way == RawReplay::Way::Batched] = seconds;
  state.counters["cpu_ms_per_frame"] = seconds * 1000;
  state.SetLabel(std::to_string(size.w) + "x" + std::to_string(size.h) +
                 (way == RawReplay::Way::Batched ? " batched" : " sprites"));
}

void BackendFrames(benchmark::State& state) {
  const bool windowed = state.range(0) != 0;
  const Size size = windowed ? WindowSize() : Size{270, 480};
  const auto& frames = Frames(size);
  backend::sdl::Options o;
  o.width = size.w;
  o.height = size.h;
  o.headless = !windowed;
  std::string error;
  auto platform = backend::sdl::Platform::Open(o, &error);
  if (!platform) Fail(error);
  for (const auto& f : frames) {
    platform->Render(f);
    platform->Present();
  }
  platform->FinishPictures();
  for (const auto& f : frames) {  // the backdrop's copies and the texts left for later
    platform->Render(f);
    platform->Present();
  }
  engine::InputState input;
  size_t i = 0;
  Pace pace(windowed);
  const double start = CpuSeconds();
  for (auto _ : state) {
    pace.FrameStart();
    platform->Render(frames[i++ % frames.size()]);
    platform->Present();
    platform->PollEvents(input);
    pace.FrameEnd();
  }
  const double seconds =
      (CpuSeconds() - start) /
      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["cpu_ms_per_frame"] = seconds * 1000;
  if (const double raw = CheaperRaw(windowed); raw > 0) state.counters["x_raw_sdl"] = seconds / raw;
  state.SetLabel(std::to_string(size.w) + "x" + std::to_string(size.h));
}

// Offscreen, the replay must draw what the backend draws (texts aside: the bare program lays them
// out more simply), or its figures compare nothing.
void ReplayDrawsWhatTheBackendDraws(benchmark::State& state) {
  const Size size{270, 480};
  engine::DrawList frame = Frames(size).back();
  std::erase_if(frame.commands, [](const engine::DrawCommand& c) {
    return c.kind == engine::DrawCommand::Kind::Text;
  });
  std::vector<std::uint8_t> raw(size_t(size.w) * size.h * 4), ours(raw.size());
  {
    RawTarget target(false, size);
    target.replay->Frame(frame);
    SDL_RenderReadPixels(target.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, raw.data(), size.w * 4);
  }
  {
    backend::sdl::Options o;
    o.width = size.w;
    o.height = size.h;
    o.headless = true;
    o.title = "window_bench: the backend";
    std::string error;
    auto platform = backend::sdl::Platform::Open(o, &error);
    if (!platform) Fail(error);
    platform->Render(frame);
    platform->FinishPictures();
    // Up, and drawn until whole: the backdrop's copy at its size takes a frame more.
    for (int i = 0; i < 10; ++i) {
      platform->Render(frame);
      if (platform->FrameWhole()) break;
    }
    // The backend keeps its renderer to itself; its window is found by the title.
    SDL_Renderer* r = nullptr;
    for (Uint32 id = 1; id < 1000 && !r; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id); w && o.title == SDL_GetWindowTitle(w))
        r = SDL_GetRenderer(w);
    if (!r) Fail("no renderer to read the backend's frame from");
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, ours.data(), size.w * 4);
  }
  long far = 0;
  double sum = 0;
  for (size_t i = 0; i < raw.size(); i += 4)
    for (size_t k = 0; k < 3; ++k) {
      const int d = std::abs(int(raw[i + k]) - int(ours[i + k]));
      sum += d;
      far += d > 48;
    }
  const double values = double(size.w) * size.h * 3;  // colour values compared, alpha aside
  const double mean = sum / values;
  const double farShare = double(far) / values;
  if (mean > 3 || farShare > 0.01)
    Fail("the replay draws another frame than the backend: mean difference " +
         std::to_string(mean) + ", " + std::to_string(farShare * 100) + " % of values far off");
  for (auto _ : state) benchmark::DoNotOptimize(mean);
  state.counters["mean_difference"] = mean;
  state.counters["far_off_share"] = farShare;
}

BENCHMARK(ReplayDrawsWhatTheBackendDraws)->Iterations(1);
BENCHMARK(RawFrames)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BackendFrames)->Arg(0)->Unit(benchmark::kMicrosecond);

// The window pair only where there is a display to open one on. WINDOW_BENCH_FRAMES fixes their
// frame count, for timing whole runs of two lengths from outside as the game's own is timed.
benchmark::internal::Benchmark* WindowRun(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)->UseRealTime();  // paced frames: the main thread mostly sleeps
  if (const char* n = std::getenv("WINDOW_BENCH_FRAMES")) b->Iterations(std::max(1, std::atoi(n)));
  return b;
}

const bool g_windowed = [] {
  const auto named = [](const char* v) {
    const char* e = std::getenv(v);
    return e && *e;
  };
  if (!named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "window_bench: no display, so the window part is skipped\n");
    return false;
  }
  // A display named but not there (a stale DISPLAY) is no display either.
  bool opens = SDL_Init(SDL_INIT_VIDEO) == 0;
  if (opens) {
    const std::string driver = SDL_GetCurrentVideoDriver();
    opens = driver == "x11" || driver == "wayland";
    if (!opens) SDL_SetError("the video driver is %s", driver.c_str());
  }
  if (!opens)
    std::fprintf(stderr,
                 "window_bench: the display does not open (SDL: %s), so the window part "
                 "is skipped\n",
                 SDL_GetError());
  SDL_Quit();
  if (!opens) return false;
  WindowRun(
      benchmark::RegisterBenchmark("RawFrames/window", RawFrames)->Args({1, 0})->Args({1, 1}));
  WindowRun(benchmark::RegisterBenchmark("BackendFrames/window", BackendFrames)->Arg(1));
  return true;
}();

}  // namespace
