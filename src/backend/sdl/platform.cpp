#include "backend/sdl/platform.h"

#include <SDL.h>

#include <cstdlib>  // defines __GLIBC__ with the C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "art/budget.h"
#include "art/builtin.h"
#include "art/library.h"
#include "backend/sdl/gamepad.h"
#include "backend/sdl/graphics_device.h"
#include "backend/sdl/mixer.h"
#include "backend/sdl/part_upload.h"
#include "backend/sdl/picture_maker.h"
#include "backend/sdl/pixel_blend.h"
#include "backend/sdl/png_writer.h"
#include "backend/sdl/text_renderer.h"
#include "backend/sdl/viewport.h"
#include "engine/log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#endif

namespace backend::sdl {

struct Platform::PictureCache {
  // The texture is the one copy of a picture: the library keeps none of the pixels.
  struct Held {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    long lastUsed = 0;
    bool opaque = false;  // every pixel fully opaque: copied over, not blended, when untinted
  };
  std::unordered_map<std::string, Held> textures;
  PictureMaker maker;
  // Made, and waiting for a frame with room to upload it (see UploadMadePictures).
  std::deque<std::pair<std::string, std::optional<MadePicture>>> ready;
  // The one going up, a piece a frame.
  std::optional<PartUpload> arriving;
  bool Ready(const std::string& name) const {
    return (arriving && arriving->name() == name) ||
           std::any_of(ready.begin(), ready.end(), [&](const auto& r) { return r.first == name; });
  }
  // The frame each picture on its way was last drawn in: one no frame draws any more is not
  // wanted when it is ready.
  std::unordered_map<std::string, long> asked;
  std::unordered_map<std::string, std::size_t> sizes;  // bytes of each picture made so far
  art::AssetCounts counts;
  std::unordered_set<std::string> missing;  // logged once each, then drawn untextured
  // Untextured triangles are drawn with this: the software renderer turns untextured quads into
  // rectangle fills that ignore additive blending, while textured quads blend right everywhere.
  SDL_Texture* white = nullptr;
  std::vector<engine::Vertex> wrapped;  // scratch, kept to avoid a fresh allocation per command
  std::vector<SDL_Vertex> sdl;
  std::vector<PlainQuad> quads;
  // Software renderer: parts of pictures stretched once to the size they are drawn at, frame
  // after frame (the slices of a panel), by picture, part and size (see CopyStretched).
  struct Stretched {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    long lastUsed = 0;
    long steadyFrames = 1;              // frames in a row drawn at this size, up to the last
    std::vector<std::uint32_t> pixels;  // its ARGB8888 pixels, where our own blend draws it
  };
  using StretchKey = std::tuple<std::string, int, int, int, int, int, int>;
  std::map<StretchKey, Stretched> stretched;
  std::size_t stretchedBytes = 0;
  std::vector<std::pair<SDL_Rect, SDL_Rect>> copies;  // scratch: source and destination
  // A backdrop picture stretched to its size on screen (see CopyBackdrop), at the last two sizes
  // asked for, the newest first: the menus' and a run's, which take turns.
  struct Scaled {
    std::string picture;
    int w = 0, h = 0;
    SDL_Texture* texture = nullptr;
    bool filled = false;  // made and stretched into (see ScaledBackdrop)
  };
  std::array<Scaled, 2> scaled;
};

namespace {

constexpr const char* kNoDisplay = "no display available (run with --headless)";

SDL_BlendMode ToSdl(engine::BlendMode b) {
  return b == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Vertex ToSdl(const engine::Vertex& v) {
  return {{v.position.x, v.position.y},
          {v.color.R8(), v.color.G8(), v.color.B8(), v.color.A8()},
          {v.uv.x, v.uv.y}};
}

// The smallest upright rectangle around a command's vertices: x0, y0, x1, y1.
std::array<float, 4> Bounds(const engine::Vertex* v, long long count) {
  std::array<float, 4> b{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
  for (long long i = 1; i < count; ++i) {
    b[0] = std::min(b[0], v[i].position.x);
    b[1] = std::min(b[1], v[i].position.y);
    b[2] = std::max(b[2], v[i].position.x);
    b[3] = std::max(b[3], v[i].position.y);
  }
  return b;
}

bool UvInside(const engine::Vertex& v) {
  return v.uv.x >= 0.f && v.uv.x <= 1.f && v.uv.y >= 0.f && v.uv.y <= 1.f;
}

bool MapKey(const SDL_Keysym& k, engine::Key* out) {
  // Scancodes: the keys sit where they sit, whatever the keyboard layout. Left, right, back and
  // pause come from the player's bindings; a phone's back key is always the back key.
  switch (k.scancode) {
    case SDL_SCANCODE_AC_BACK:
      *out = engine::Key::Escape;
      return true;
    case SDL_SCANCODE_UP:
      *out = engine::Key::Up;
      return true;
    case SDL_SCANCODE_DOWN:
      *out = engine::Key::Down;
      return true;
    case SDL_SCANCODE_A:
      *out = engine::Key::A;
      return true;
    case SDL_SCANCODE_D:
      *out = engine::Key::D;
      return true;
    case SDL_SCANCODE_W:
      *out = engine::Key::W;
      return true;
    case SDL_SCANCODE_S:
      *out = engine::Key::S;
      return true;
    case SDL_SCANCODE_SPACE:
      *out = engine::Key::Space;
      return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      *out = engine::Key::Return;
      return true;
    case SDL_SCANCODE_F11:
      *out = engine::Key::F11;
      return true;
    case SDL_SCANCODE_F12:
      *out = engine::Key::F12;
      return true;
    default:
      return false;
  }
}

void SetHints(const Options& o) {
  if (o.headless) {
    // Override: an SDL_VIDEODRIVER in the environment must not bring up a real window.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Normal priority: SDL_AUDIODRIVER from the environment still wins (tests write to disk).
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // The offscreen window never has focus; a pad would be deaf without this.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  } else {
    // Hints outlive SDL_Quit; a headless Platform opened earlier in this process must not leak.
    for (const char* h :
         {SDL_HINT_VIDEODRIVER, SDL_HINT_RENDER_DRIVER, SDL_HINT_FRAMEBUFFER_ACCELERATION,
          SDL_HINT_AUDIODRIVER, SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS})
      SDL_ResetHint(h);
#ifndef __EMSCRIPTEN__
    // Without a Wayland session SDL's Wayland probe only prints its library's complaint before
    // our own line; an SDL_VIDEODRIVER in the environment still wins over this hint.
    if (!std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
#endif
    // SDL reads these from the environment when its video starts.
    if (!o.windowClass.empty()) {
      setenv("SDL_VIDEO_X11_WMCLASS", o.windowClass.c_str(), 0);
      setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.windowClass.c_str(), 0);
    }
  }
  // A touch is a touch: the mouse events SDL would make from it would press the pointer twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

}  // namespace

namespace {
// LeakSanitizer reports after Mesa has unloaded its GL driver, so the few bytes the driver keeps
// until exit come with no library to name, and no suppression (scripts/lsan.supp) can match
// them. Under the sanitizer the drivers loaded for the renderer are held until exit; elsewhere
// this does nothing.
void HoldGraphicsDriversForLeakReports() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("_dri.so") != std::string::npos)
          dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

// Without a graphics device, GL in a window is Mesa's rasteriser on the CPU with a shader
// compiler loaded beside it. SDL's software renderer draws the same frames (those a headless run
// draws) into the window's own pixels, which X shares with the game: at 1080 x 1920 in half the
// time a frame and under half the memory, llvmpipe's threads notwithstanding. SDL_RENDER_DRIVER
// in the environment still decides. nullptr: use the accelerated renderer.
// Up to a tall phone's 1080 x 2400: the software renderer draws on one thread, so its frame grows
// with the window, and larger windows were not measured to keep 60 frames a second.
constexpr int kMostSoftwarePixels = 1080 * 2400;
SDL_Renderer* SoftwareRendererWithoutGraphicsDevice(SDL_Window* window) {
#ifdef __EMSCRIPTEN__
  (void)window;
  return nullptr;  // a browser draws with WebGL, on the GPU or its own software fallback
#endif
  if (std::getenv("SDL_RENDER_DRIVER") || HasGraphicsDevice()) return nullptr;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (static_cast<long>(w) * h > kMostSoftwarePixels) return nullptr;
  // Else SDL would show the software frame through a GL texture, loading GL all the same.
  if (!std::getenv("SDL_FRAMEBUFFER_ACCELERATION"))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* r =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (r) engine::Log("no graphics device (/dev/dri, /dev/nvidia*): drawing in software");
  return r;
}
}  // namespace

std::unique_ptr<Platform> Platform::Open(const Options& o, std::string* error) {
  const auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (!o.shaderCacheDir.empty()) setenv("MESA_SHADER_CACHE_DIR", o.shaderCacheDir.c_str(), 1);
  SetHints(o);

  std::unique_ptr<Platform> p(new Platform());
  p->headless_ = o.headless;
  p->pictures_ = std::make_unique<PictureCache>();
  p->pictures_->counts.budget = o.pictureBudgetBytes;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (!o.headless) return fail(kNoDisplay);
    return fail(std::string("cannot start SDL's offscreen video: ") + SDL_GetError());
  }
  p->sdlInitialised_ = true;
  if (!o.headless) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (SDL_GetNumVideoDisplays() < 1 || !driver || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0)
      return fail(kNoDisplay);
  }

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen && !o.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  p->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                o.width > 0 ? o.width : 540, o.height > 0 ? o.height : 960, flags);
  if (!p->window_) return fail(std::string("cannot create the window: ") + SDL_GetError());
#ifndef __EMSCRIPTEN__
  // The icon a task bar shows where no desktop entry names the window. A page has its own (and
  // painting one here would wait on threads whose workers are still loading).
  if (!o.headless) {
    art::Image icon = art::MakeAppIcon(64);
    if (SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                               icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
      SDL_SetWindowIcon(p->window_, s);
      SDL_FreeSurface(s);
    }
  }
#endif

  if (o.headless) {
    p->renderer_ =
        SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  } else {
    Uint32 rf = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (o.vsync) rf |= SDL_RENDERER_PRESENTVSYNC;
    p->renderer_ = SoftwareRendererWithoutGraphicsDevice(p->window_);
    if (!p->renderer_) p->renderer_ = SDL_CreateRenderer(p->window_, -1, rf);
    if (!p->renderer_) {
      engine::Log(std::string("no accelerated renderer (SDL: ") + SDL_GetError() +
                  "); drawing in software");
      p->renderer_ =
          SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
  }
  if (!p->renderer_) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
  if (SDL_RendererInfo info; SDL_GetRendererInfo(p->renderer_, &info) == 0)
    p->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  p->pictures_->maker.SetOpaqueAsArgb(p->software_);
  HoldGraphicsDriversForLeakReports();

  p->UpdateViewport();
  // A window's first present is dear (X maps the window's pixels: about 12 ms at 1080 x 1920 in
  // software): paid here, with a black frame, rather than by the first frame of the game. A
  // page's canvas is shown by the browser when a frame ends, so it has no such cost.
#ifndef __EMSCRIPTEN__
  if (!o.headless) {
    SDL_SetRenderDrawColor(p->renderer_, 0, 0, 0, 255);
    SDL_RenderClear(p->renderer_);
    SDL_RenderPresent(p->renderer_);
  }
#endif
  p->text_ = TextRenderer::Create(p->renderer_, error);
  if (!p->text_) return nullptr;
  p->text_->SetBudget(p->TextBudget());
  // Headless with no audio driver asked for, nothing would be heard: no device is opened and
  // no sound is made (a tune at the device's rate is megabytes).
  // The controllers first: their set-up writes SDL's shared hints, which the audio thread reads
  // as soon as it runs.
  p->pads_ = std::make_unique<Gamepads>();
  if (!o.headless || std::getenv("SDL_AUDIODRIVER")) p->mixer_ = std::make_unique<Mixer>();
  return p;
}

Platform::~Platform() {
  mixer_.reset();  // its thread stopped before the controllers' hints go
  pads_.reset();
  text_.reset();  // its textures belong to the renderer
  DropTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlInitialised_) SDL_Quit();
}

void Platform::DropTextures() {
  if (pictures_) {
    for (auto& [name, held] : pictures_->textures) SDL_DestroyTexture(held.texture);
    pictures_->counts.released += static_cast<long>(pictures_->textures.size());
    pictures_->counts.held = 0;
    pictures_->counts.bytes = 0;
    pictures_->textures.clear();
    if (pictures_->arriving) pictures_->arriving->Lost();
    if (pictures_->white) SDL_DestroyTexture(pictures_->white);
    for (auto& sc : pictures_->scaled)
      if (sc.texture) SDL_DestroyTexture(sc.texture);
    for (auto& [key, st] : pictures_->stretched)
      if (st.texture) SDL_DestroyTexture(st.texture);
    pictures_->stretched.clear();
    pictures_->stretchedBytes = 0;
    pictures_->scaled = {};
    pictures_->white = nullptr;
  }
  if (text_) text_->DropTextures();
  frameDrawn_ = false;
}

void Platform::UpdateViewport() {
  SDL_GetWindowSize(window_, &winW_, &winH_);
  if (SDL_GetRendererOutputSize(renderer_, &outW_, &outH_) != 0) {
    outW_ = winW_;
    outH_ = winH_;
  }
  const ViewRect v = FitPortrait(outW_, outH_);
  viewX_ = v.x;
  viewY_ = v.y;
  viewW_ = v.w;
  viewH_ = v.h;
  if (text_) text_->SetBudget(TextBudget());
}

// Half a view of pixels: the most a screen was seen to draw in labels in one frame is about a
// quarter (the start menu at 540 x 960, its title and a growing button's label).
std::size_t Platform::TextBudget() const {
  return std::size_t(viewW_) * std::size_t(viewH_) * 4 / 2;
}

engine::Vec2 Platform::WindowPointToView(float x, float y) const {
  return backend::sdl::WindowPointToView(x, y, winW_, winH_, outW_, outH_,
                                         {viewX_, viewY_, viewW_, viewH_});
}

// ---- events ----

bool Platform::PollEvents(engine::InputState& input) {
  renderSeconds_ = presentSeconds_ = uploadSeconds_ = 0;
  input.BeginFrame();
  if (mixer_) mixer_->TakeMadeClips();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e, input);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        SetSuspendedFlags(minimized_, focused_, true, input);
        break;
      case SDL_APP_WILLENTERFOREGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        SetSuspendedFlags(minimized_, focused_, false, input);
        break;
      case SDL_RENDER_TARGETS_RESET:
        frameDrawn_ = false;  // the frame's pixels are gone; the next Render draws them again
        break;
      case SDL_RENDER_DEVICE_RESET:
        DropTextures();
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.SetPointer(
              WindowPointToView(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        const engine::Vec2 p =
            WindowPointToView(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN)
          input.PointerPressed(p);
        else
          input.PointerReleased(p);
        break;
      }
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID)
          input.MouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                                       : e.wheel.preciseY);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are 0..1 across the window.
        const engine::Vec2 p = WindowPointToView(e.tfinger.x * winW_, e.tfinger.y * winH_);
        const engine::TouchPhase phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                  : engine::TouchPhase::Moved;
        input.TouchEvent(static_cast<long>(e.tfinger.fingerId), p, phase);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        const char* name = SDL_GetScancodeName(e.key.keysym.scancode);
        if (name && input.PhysicalKey(name, e.type == SDL_KEYDOWN)) break;
        engine::Key k;
        if (!MapKey(e.key.keysym, &k)) break;
        if (e.type == SDL_KEYDOWN)
          input.KeyPressed(k);
        else
          input.KeyReleased(k);
        break;
      }
      case SDL_AUDIODEVICEADDED:
      case SDL_AUDIODEVICEREMOVED:
        if (mixer_ && !e.adevice.iscapture) {
          if (e.type == SDL_AUDIODEVICEADDED)
            mixer_->DeviceAdded();
          else
            mixer_->DeviceRemoved();
        }
        break;
      default:
        if (pads_) pads_->Handle(e, input);
        break;
    }
  }
  return !quit_;
}

void Platform::HandleWindowEvent(const SDL_Event& e, engine::InputState& input) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // another screen may have another pixel density
      UpdateViewport();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      SetSuspendedFlags(true, focused_, background_, input);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      SetSuspendedFlags(false, focused_, background_, input);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetSuspendedFlags(minimized_, false, background_, input);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetSuspendedFlags(minimized_, true, background_, input);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
      exposed_ = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    default:
      break;
  }
}

void Platform::SetSuspendedFlags(bool minimized, bool focused, bool background,
                                 engine::InputState& input) {
  if (headless_) return;  // the offscreen window has no focus to lose
  const bool was = Suspended();
  minimized_ = minimized;
  focused_ = focused;
  background_ = background;
  const bool now = Suspended();
  if (now && !was) input.ReleaseAll();
  if (was && !now) input.AppResumedNow();
  if (mixer_ && now != was) mixer_->SetSuspended(now);
}

void Platform::WaitForEvents(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

// ---- drawing ----

art::AssetCounts Platform::PictureCounts() const {
  art::AssetCounts n = pictures_->counts;
  n.made = pictures_->maker.Made();
  n.dropped = pictures_->maker.Dropped();
  n.waiting = pictures_->maker.PendingCount();
  return n;
}

art::AssetCounts Platform::SoundCounts() const {
  art::AssetCounts n;
  if (!mixer_) return n;
  n.held = mixer_->HeldClips();
  n.made = n.held;  // sounds are never released
  n.bytes = n.peakBytes = mixer_->HeldBytes();
  return n;
}

art::AssetCounts Platform::StretchCounts() const {
  art::AssetCounts n;
  for (const auto& [key, st] : pictures_->stretched)
    n.held += st.texture || !st.pixels.empty() ? 1 : 0;
  n.bytes = pictures_->stretchedBytes;
  n.budget = StretchBudget();
  return n;
}

art::AssetCounts Platform::TextCounts() const {
  art::AssetCounts n;
  n.held = static_cast<int>(text_->CachedTexts());
  n.bytes = text_->HeldBytes();
  n.budget = text_->Budget();
  n.made = static_cast<long>(text_->MadeTexts());
  return n;
}

SDL_Texture* Platform::PictureTexture(const std::string& name) {
  if (auto it = pictures_->textures.find(name); it != pictures_->textures.end()) {
    it->second.lastUsed = renderedFrames_;
    return it->second.texture;
  }
  if (pictures_->missing.contains(name)) return nullptr;
  if (pictures_->Ready(name)) {  // made, and uploaded by the frames to come
    pictures_->asked[name] = renderedFrames_;
    frameComplete_ = false;
    return nullptr;
  }
  // Made on the worker; this frame goes without it. One made before, and released since, has
  // its room made now: the worker's canvases take several times the picture while it paints.
  if (auto known = pictures_->sizes.find(name);
      known != pictures_->sizes.end() && !pictures_->maker.Pending(name))
    MakeRoom(known->second * kMakingFactor);
  pictures_->asked[name] = renderedFrames_;
  pictures_->maker.Request(name);
  frameComplete_ = false;
  return nullptr;
}

void Platform::FinishPictures() {
  pictures_->maker.WaitAll();
  UploadMadePictures(/*all=*/true);
}

void Platform::UploadMadePictures(bool all) {
  for (auto& done : pictures_->maker.TakeDone()) pictures_->ready.push_back(std::move(done));
  // An upload costs the main thread time in step with its pixels (the texture cleared, then
  // filled): the work is cut in pieces (a texture made, a band of its rows filled) and spread
  // over frames, so that none runs long however large the pictures a new screen asks for
  // together. At least one piece is done each frame.
  std::size_t bytes = 0;
  auto& arriving = pictures_->arriving;
  for (;;) {
    if (!arriving) {
      if (pictures_->ready.empty()) break;
      auto& [name, made] = pictures_->ready.front();
      if (!made) {
        UploadFailed(name, false);
        pictures_->asked.erase(name);
        pictures_->ready.pop_front();
        continue;
      }
      arriving.emplace(std::move(name), std::move(*made));
      pictures_->ready.pop_front();
    }
    const std::size_t piece = arriving->NextPieceBytes();
    if (!all && bytes > 0 && bytes + piece > kUploadBytesPerFrame) break;
    bytes += piece;
    // Before a picture goes up, so that what is held never passes the budget on its way to a
    // second's check: a new screen's pictures take the place of those the screen before drew.
    if (!arriving->texture()) MakeRoom(arriving->Bytes());
    if (!arriving->DoPiece(renderer_)) {
      UploadFailed(arriving->name(), true);
      pictures_->asked.erase(arriving->name());
      arriving.reset();
      continue;
    }
    if (arriving->Done()) {
      pictures_->asked.erase(arriving->name());
      Hold(arriving->name(), arriving->Take(), arriving->Bytes(), arriving->picture().opaque);
      arriving.reset();
    }
  }
}

void Platform::DropUnwantedPictures() {
  for (auto it = pictures_->asked.begin(); it != pictures_->asked.end();) {
    if (renderedFrames_ - it->second <= kKeepDrawnFrames) {
      ++it;
      continue;
    }
    pictures_->maker.Cancel(it->first);
    std::erase_if(pictures_->ready, [&](const auto& r) { return r.first == it->first; });
    if (pictures_->arriving && pictures_->arriving->name() == it->first)
      pictures_->arriving.reset();
    it = pictures_->asked.erase(it);
  }
}

void Platform::UploadFailed(const std::string& name, bool made) {
  pictures_->missing.insert(name);
  engine::Log(made ? "cannot make a texture of picture \"" + name + "\" (SDL: " + SDL_GetError() +
                         "); drawn untextured"
                   : "no picture named \"" + name + "\"; drawn untextured");
}

void Platform::Hold(const std::string& name, SDL_Texture* texture, std::size_t bytes, bool opaque) {
  pictures_->sizes[name] = bytes;
  pictures_->textures.emplace(name, PictureCache::Held{texture, bytes, renderedFrames_, opaque});
  art::AssetCounts& n = pictures_->counts;
  ++n.held;
  n.bytes += bytes;
  n.peakBytes = std::max(n.peakBytes, n.bytes);
}

void Platform::ReleaseOverBudget() { Release(pictures_->counts.budget, kKeepDrawnFrames); }

void Platform::MakeRoom(std::size_t bytes) {
  const std::size_t budget = pictures_->counts.budget;
  Release(budget > bytes ? budget - bytes : 0, kKeepFramesForRoom);
}

void Platform::Release(std::size_t budget, long keepFrames) {
  art::AssetCounts& n = pictures_->counts;
  if (n.bytes <= budget) return;
  std::vector<art::HeldAsset> held;
  held.reserve(pictures_->textures.size());
  for (const auto& [name, h] : pictures_->textures) held.push_back({name, h.bytes, h.lastUsed});
  for (const std::string& name :
       art::OverBudget(std::move(held), budget, renderedFrames_, keepFrames)) {
    auto it = pictures_->textures.find(name);
    SDL_DestroyTexture(it->second.texture);
    n.bytes -= it->second.bytes;
    --n.held;
    ++n.released;
    pictures_->textures.erase(it);
  }
}

SDL_Texture* Platform::WhiteTexture() {
  if (pictures_->white) return pictures_->white;
  const Uint32 white = 0xFFFFFFFFu;
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!t) {
    if (loggedBadCommands_.insert("white texture").second)
      engine::Log(std::string("cannot make a texture for flat colours (SDL: ") + SDL_GetError() +
                  ")");
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, &white, 4);
  pictures_->white = t;
  return t;
}

void Platform::DrawTriangles(const engine::DrawList& list, const engine::DrawCommand& c) {
  const long long first = c.firstVertex, count = c.vertexCount;
  if (first < 0 || count < 0 || count % 3 != 0 ||
      first + count > static_cast<long long>(list.vertices.size())) {
    const std::string key = std::to_string(first) + "+" + std::to_string(count);
    if (loggedBadCommands_.insert(key).second)
      engine::Log("a draw command names vertices " + key + " of " +
                  std::to_string(list.vertices.size()) + "; skipped");
    return;
  }
  if (count == 0) return;
  const engine::Vertex* v = list.vertices.data() + first;
  // Wholly outside the view (a page beside the one shown, a row scrolled away) it shows nothing,
  // and its picture is not wanted: neither made nor kept on screen.
  if (OutsideView(v, count)) return;
  SDL_Texture* tex = c.picture.empty() ? nullptr : PictureTexture(c.picture);
  if (!tex && !c.picture.empty() &&
      (pictures_->maker.Pending(c.picture) || pictures_->Ready(c.picture)))
    return;
  const bool flat = !tex;
  if (flat && FillPlainQuads(c, v, count)) return;
  if (flat) tex = WhiteTexture();
  if (!tex) return;
  if (!flat && CopyBackdrop(c, v, count, tex)) return;
  if (!flat && software_ && CopyStretched(c, v, count, tex)) return;
  auto& out = pictures_->sdl;
  out.clear();
  bool inside = true;
  if (!flat)
    for (long long i = 0; i < count && inside; ++i) inside = UvInside(v[i]);
  if (flat) {
    // Any uv samples white, but SDL refuses uvs outside 0..1 and treats a quad of one uv as an
    // untextured fill again; so spread them over the command's bounds.
    const auto [x0, y0, x1, y1] = Bounds(v, count);
    const float sx = x1 > x0 ? 1.f / (x1 - x0) : 0.f, sy = y1 > y0 ? 1.f / (y1 - y0) : 0.f;
    for (long long i = 0; i < count; ++i) {
      out.push_back(ToSdl(v[i]));
      out.back().tex_coord = {std::clamp((v[i].position.x - x0) * sx, 0.f, 1.f),
                              std::clamp((v[i].position.y - y0) * sy, 0.f, 1.f)};
    }
  } else if (inside) {
    for (long long i = 0; i < count; ++i) out.push_back(ToSdl(v[i]));
  } else {
    auto& wrapped = pictures_->wrapped;
    wrapped.clear();
    for (long long i = 0; i < count; i += 3) AppendWrapped(v + i, wrapped);
    for (const auto& w : wrapped) out.push_back(ToSdl(w));
  }
  if (out.empty()) return;
  SDL_SetTextureBlendMode(tex, ToSdl(c.blend));
  SDL_RenderGeometry(renderer_, tex, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

// The software renderer stretches a picture with linear filtering through a temporary surface
// that it allocates, fills and frees at every copy: a panel's nine slices, sixteen cards on a
// shop page, cost milliseconds a frame. Each part is stretched once to its size on screen (as
// the renderer would: the same whole-pixel rectangles) and copied one for one after that.
bool Platform::CopyStretched(const engine::DrawCommand& c, const engine::Vertex* v, long long count,
                             SDL_Texture* tex) {
  constexpr long long kMaxQuads = 16;
  if (count % 6 != 0 || count > 6 * kMaxQuads) return false;
  int texW = 0, texH = 0;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0) return false;
  auto& copies = pictures_->copies;
  copies.clear();
  for (long long i = 0; i < count; i += 6) {
    const std::optional<PlainQuad> q = AsPlainQuad(v + i);
    if (!q || q->u0 < 0.f || q->v0 < 0.f || q->u1 > 1.f || q->v1 > 1.f) return false;
    if (!(q->color == v[0].color)) return false;  // one colour for the command's copies
    SDL_Rect src{static_cast<int>(q->u0 * float(texW)), static_cast<int>(q->v0 * float(texH)), 0,
                 0};
    src.w = static_cast<int>(q->u1 * float(texW) - float(src.x));
    src.h = static_cast<int>(q->v1 * float(texH) - float(src.y));
    const SDL_Rect dst{static_cast<int>(q->x0), static_cast<int>(q->y0),
                       static_cast<int>(q->x1 - q->x0), static_cast<int>(q->y1 - q->y0)};
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
    copies.emplace_back(src, dst);
  }
  const engine::Color& k = v[0].color;
  // Untinted and blended, as a card's plate is: SDL's blit of it goes a pixel at a time, and the
  // same arithmetic over four pixels at once gives the same pixels.
  SDL_Surface* screen = c.blend == engine::BlendMode::Alpha && k.R8() == 255 && k.G8() == 255 &&
                                k.B8() == 255 && k.A8() == 255
                            ? ScreenToBlendOn()
                            : nullptr;
  for (const auto& [src, dst] : copies) {
    SDL_Texture* from = tex;
    const SDL_Rect* part = &src;
    if (src.w != dst.w || src.h != dst.h) {
      const std::vector<std::uint32_t>* pixels = nullptr;
      from = Stretch(c.picture, tex, src, dst.w, dst.h, screen ? &pixels : nullptr);
      if (pixels) {
        SDL_RenderFlush(renderer_);  // what was drawn before it is under it
        BlendOver(screen, SDL_Rect{viewX_, viewY_, viewW_, viewH_}, viewX_ + dst.x, viewY_ + dst.y,
                  pixels->data(), dst.w, dst.h);
        continue;
      }
      if (!from) {
        from = tex;  // over its budget: stretched by the renderer, as it comes
      } else {
        part = nullptr;
      }
    }
    SDL_SetTextureBlendMode(from, ToSdl(c.blend));
    SDL_SetTextureColorMod(from, k.R8(), k.G8(), k.B8());
    SDL_SetTextureAlphaMod(from, k.A8());
    SDL_RenderCopy(renderer_, from, part, &dst);
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

SDL_Texture* Platform::Stretch(const std::string& picture, SDL_Texture* tex, const SDL_Rect& src,
                               int w, int h, const std::vector<std::uint32_t>** pixels) {
  const auto key = std::make_tuple(picture, src.x, src.y, src.w, src.h, w, h);
  auto& all = pictures_->stretched;
  auto it = all.find(key);
  if (it == all.end()) {
    if (all.size() < kMostStretches)
      all.emplace(key, PictureCache::Stretched{nullptr, 0, renderedFrames_, 1, {}});
    return nullptr;
  }
  PictureCache::Stretched& st = it->second;
  if (pixels && !st.pixels.empty()) {
    st.lastUsed = renderedFrames_;
    *pixels = &st.pixels;
    return nullptr;
  }
  if (st.lastUsed == renderedFrames_) return st.texture;  // drawn before in this frame
  st.steadyFrames = st.lastUsed + 1 == renderedFrames_ ? st.steadyFrames + 1 : 1;
  st.lastUsed = renderedFrames_;
  // A size that changes every frame or two (a button pulsing) is not worth a copy, even where
  // the same sizes come round again: a copy is made once a size has stayed a few frames.
  if (st.texture || st.steadyFrames < kSteadyFrames) return st.texture;
  const std::size_t bytes = std::size_t(w) * h * 4;
  if (!MakeStretchRoom(bytes)) return nullptr;
  SDL_Texture* t = StretchedCopy(tex, &src, w, h, pixels ? &st.pixels : nullptr);
  if (!t) return nullptr;
  st.bytes += bytes;
  pictures_->stretchedBytes += bytes;
  if (pixels && !st.pixels.empty()) {  // the pixels are all it needs
    SDL_DestroyTexture(t);
    *pixels = &st.pixels;
    return nullptr;
  }
  st.texture = t;
  return t;
}

SDL_Texture* Platform::StretchedCopy(SDL_Texture* tex, const SDL_Rect* src, int w, int h,
                                     std::vector<std::uint32_t>* pixels) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  StretchInto(t, tex, src);
  if (pixels) {
    SDL_Rect view;
    SDL_RenderGetViewport(renderer_, &view);
    SDL_SetRenderTarget(renderer_, t);
    pixels->resize(std::size_t(w) * h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4) !=
        0)
      pixels->clear();  // copied by the renderer, then
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, &view);
  }
  return t;
}

void Platform::StretchInto(SDL_Texture* t, SDL_Texture* tex, const SDL_Rect* src) {
  // The software renderer stretches a picture of another pixel format (one with see-through
  // pixels, kept in RGBA order) by converting the part first, whole. Stretched in its own
  // format, then converted at the copy's size, it takes the copy's size more, for the same pixels.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr);
  SDL_Texture* own = nullptr;
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  if (software_ && format != SDL_PIXELFORMAT_ARGB8888)
    own = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  // Drawing into it leaves the frame's viewport: it is set again after.
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  SDL_SetRenderTarget(renderer_, own ? own : t);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderCopy(renderer_, tex, src, nullptr);
  if (own) {
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetTextureBlendMode(own, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, own, nullptr, nullptr);
    SDL_DestroyTexture(own);
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, &view);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // copied one for one
}

void Platform::ReturnFreedMemory() {
  const std::size_t held = pictures_->counts.bytes + pictures_->stretchedBytes + text_->HeldBytes();
  heldSinceTrim_ = std::max(heldSinceTrim_, held);
  if (heldSinceTrim_ < held + kTrimBytes) return;
  heldSinceTrim_ = held;
#if defined(__GLIBC__)
  // The textures of a screen left are freed in pieces among what stays, and glibc keeps a freed
  // piece for the process until the top of its heap is free: the pages go back now.
  malloc_trim(0);
#endif
}

std::size_t Platform::StretchBudget() const {
  return std::min(kStretchedBytes, std::size_t(viewW_) * std::size_t(viewH_) * 4 * 3 / 2);
}

bool Platform::MakeStretchRoom(std::size_t bytes) {
  const std::size_t budget = StretchBudget();
  std::size_t& held = pictures_->stretchedBytes;
  if (held + bytes <= budget) return true;
  // The least recently drawn first, none drawn in this frame or the one before: a screen that
  // draws more than the budget stretches the rest as it comes, rather than trading copies.
  std::vector<std::pair<long, const PictureCache::StretchKey*>> byAge;
  for (const auto& [key, st] : pictures_->stretched)
    if ((st.texture || !st.pixels.empty()) && st.lastUsed + 1 < renderedFrames_)
      byAge.emplace_back(st.lastUsed, &key);
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [age, key] : byAge) {
    if (held + bytes <= budget) break;
    auto it = pictures_->stretched.find(*key);
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    held -= it->second.bytes;
    pictures_->stretched.erase(it);
  }
  return held + bytes <= budget;
}

SDL_Surface* Platform::ScreenToBlendOn() {
  if (!software_ || !window_) return nullptr;
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  return screen && BlendsLikeSdl(screen->format->format) ? screen : nullptr;
}

void Platform::DropStaleStretches() {
  auto& all = pictures_->stretched;
  for (auto it = all.begin(); it != all.end();) {
    if (renderedFrames_ - it->second.lastUsed <= kKeepDrawnFrames) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    pictures_->stretchedBytes -= it->second.bytes;
    it = all.erase(it);
  }
}

// Untextured plain quads blended normally are rectangle fills: the software renderer fills a
// rectangle several times faster than it stretches the white texture over it (a result panel's
// dimmed screen behind it).
bool Platform::FillPlainQuads(const engine::DrawCommand& c, const engine::Vertex* v,
                              long long count) {
  if (c.blend != engine::BlendMode::Alpha || count % 6 != 0) return false;
  std::vector<PlainQuad>& quads = pictures_->quads;
  quads.clear();
  for (long long i = 0; i < count; i += 6) {
    const std::optional<PlainQuad> q = AsPlainQuad(v + i);
    if (!q) return false;
    quads.push_back(*q);
  }
  for (const PlainQuad& q : quads) {
    const engine::Color& k = q.color;
    // An opaque one (a screen's header bar) blended gives its own colour at every pixel, which a
    // plain fill writes several times faster.
    SDL_SetRenderDrawBlendMode(renderer_, k.A8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, k.R8(), k.G8(), k.B8(), k.A8());
    const SDL_FRect r{q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0};
    SDL_RenderFillRectF(renderer_, &r);
  }
  return true;
}

void Platform::FindCovers(const engine::DrawList& list) {
  covers_.clear();
  if (!software_) return;  // a graphics device fills without counting the pixels
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    const engine::DrawCommand& c = list.commands[i];
    const long long first = c.firstVertex, count = c.vertexCount;
    if (c.kind != engine::DrawCommand::Kind::Triangles || !c.picture.empty() ||
        c.blend != engine::BlendMode::Alpha || count <= 0 || count % 6 != 0 || first < 0 ||
        first + count > static_cast<long long>(list.vertices.size()))
      continue;
    // FillPlainQuads' rectangles, and only when it fills them all.
    const engine::Vertex* v = list.vertices.data() + first;
    std::vector<PlainQuad>& quads = pictures_->quads;
    quads.clear();
    for (long long q = 0; q < count; q += 6)
      if (const std::optional<PlainQuad> plain = AsPlainQuad(v + q)) quads.push_back(*plain);
    if (static_cast<long long>(quads.size()) * 6 != count) continue;
    for (const PlainQuad& q : quads) {
      if (q.color.A8() != 255) continue;
      // The renderer fills from the whole pixel at or before each corner, as many pixels as the
      // whole part of the size; the pixels surely filled start at the next one.
      const int x0 = static_cast<int>(std::ceil(q.x0)), y0 = static_cast<int>(std::ceil(q.y0));
      const int x1 = static_cast<int>(std::floor(q.x0) + std::floor(q.x1 - q.x0));
      const int y1 = static_cast<int>(std::floor(q.y0) + std::floor(q.y1 - q.y0));
      if (x1 > x0 && y1 > y0) covers_.push_back({i, x0, y0, x1, y1});
    }
  }
}

bool Platform::Covered(const engine::DrawList& list, std::size_t command) {
  const engine::DrawCommand& c = list.commands[command];
  std::array<float, 4> b{};
  if (c.kind == engine::DrawCommand::Kind::Text) {
    // Its box reaches into what its block covers: a text under no cover is not laid out.
    const auto touches = [&](const Cover& k) {
      return k.command > command && c.boxX < float(k.x1) && c.boxX + c.boxW > float(k.x0) &&
             c.boxY < float(k.y1) && c.boxY + c.boxH > float(k.y0);
    };
    if (std::none_of(covers_.begin(), covers_.end(), touches) || !text_->Extent(c, &b))
      return false;
  } else {
    if (c.vertexCount <= 0 || c.firstVertex < 0 ||
        static_cast<long long>(c.firstVertex) + c.vertexCount >
            static_cast<long long>(list.vertices.size()))
      return false;
    b = Bounds(list.vertices.data() + c.firstVertex, c.vertexCount);
  }
  // Every pixel it could touch within the view, with one to spare on each side.
  const int x0 = std::max(0, static_cast<int>(std::floor(b[0])) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(b[1])) - 1);
  const int x1 = std::min(viewW_, static_cast<int>(std::ceil(b[2])) + 1);
  const int y1 = std::min(viewH_, static_cast<int>(std::ceil(b[3])) + 1);
  if (x1 <= x0 || y1 <= y0) return false;  // wholly outside the view: dropped anyway
  return std::any_of(covers_.begin(), covers_.end(), [&](const Cover& k) {
    return k.command > command && k.x0 <= x0 && k.y0 <= y0 && k.x1 >= x1 && k.y1 >= y1;
  });
}

void Platform::UncoveredRows(int* top, int* bottom) const {
  *top = 0;
  *bottom = viewH_;
  // Bars across the whole view drawn later, from the top and from the bottom edge inwards.
  for (bool moved = true; moved;) {
    moved = false;
    for (const Cover& k : covers_) {
      if (k.command <= drawing_ || k.x0 > 0 || k.x1 < viewW_) continue;
      if (k.y0 <= *top && k.y1 > *top) {
        *top = k.y1;
        moved = true;
      }
      if (k.y1 >= *bottom && k.y0 < *bottom) {
        *bottom = k.y0;
        moved = true;
      }
    }
  }
}

bool Platform::OutsideView(const engine::Vertex* v, long long count) const {
  const auto [x0, y0, x1, y1] = Bounds(v, count);
  return x1 <= 0 || y1 <= 0 || x0 >= float(viewW_) || y0 >= float(viewH_);
}

// The frame is drawn straight into the window's back buffer, inside a viewport for the
// letterbox: no full-frame texture to fill and copy again.
// A command of plain quads over a quarter of the view or more (a backdrop: the star field, in the
// pieces of its scrolling) is copied as rectangles, one per repeat of its picture, and without
// blending when the picture and tint are opaque: the software renderer fills a copy several
// times faster than textured triangles.
bool Platform::CopyBackdrop(const engine::DrawCommand& c, const engine::Vertex* v, long long count,
                            SDL_Texture* tex) {
  constexpr long long kMaxQuads = 8;  // a backdrop scrolled both ways is four pieces
  if (count % 6 != 0 || count > 6 * kMaxQuads) return false;
  std::vector<PlainQuad>& quads = pictures_->quads;
  quads.clear();
  float area = 0;
  for (long long i = 0; i < count; i += 6) {
    const std::optional<PlainQuad> q = AsPlainQuad(v + i);
    if (!q) return false;
    const float w = std::min<float>(q->x1, viewW_) - std::max(q->x0, 0.f);
    const float h = std::min<float>(q->y1, viewH_) - std::max(q->y0, 0.f);
    if (w > 0 && h > 0) area += w * h;
    quads.push_back(*q);
  }
  if (area * 4 < float(viewW_) * float(viewH_)) return false;
  int texW = 0, texH = 0;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0) return false;
  for (const PlainQuad& q : quads)
    if (TileCopies(q, texW, texH).empty()) return false;  // repeated too often: the triangles
  const auto held = pictures_->textures.find(c.picture);
  const bool opaque = held != pictures_->textures.end() && held->second.opaque;
  bool oneForOne = false;  // texels copied to pixels one for one
  if (opaque) {
    // Stretched once, at the size one repeat of it takes on screen; each frame then copies
    // texels to pixels one for one.
    const PlainQuad& q = quads.front();
    const int repW = static_cast<int>(std::lround((q.x1 - q.x0) / (q.u1 - q.u0)));
    const int repH = static_cast<int>(std::lround((q.y1 - q.y0) / (q.v1 - q.v0)));
    bool later = false;
    if (SDL_Texture* scaled = ScaledBackdrop(c.picture, tex, repW, repH, &later)) {
      tex = scaled;
      texW = repW;
      texH = repH;
      oneForOne = true;
    } else if (later) {
      frameComplete_ = false;  // drawn from the next frame, when its copy is made
      return true;
    }
  }
  for (const PlainQuad& q : quads) {
    const engine::Color& k = q.color;
    SDL_SetTextureColorMod(tex, k.R8(), k.G8(), k.B8());
    SDL_SetTextureAlphaMod(tex, k.A8());
    const bool over = opaque && c.blend == engine::BlendMode::Alpha && k.A8() == 255;
    SDL_SetTextureBlendMode(tex, over ? SDL_BLENDMODE_NONE : ToSdl(c.blend));
    // The tiles start and end on whole texels, so they may pass the quad's edge by a fraction.
    const int cx = static_cast<int>(std::floor(q.x0));
    int cy = static_cast<int>(std::floor(q.y0)), cy1 = static_cast<int>(std::ceil(q.y1));
    if (oneForOne) {  // copied one for one, the rows under bars drawn later are left out
      int top = 0, bottom = 0;
      UncoveredRows(&top, &bottom);
      cy = std::max(cy, top);
      cy1 = std::min(cy1, bottom);
      if (cy1 <= cy) continue;
    }
    const SDL_Rect clip{cx, cy, static_cast<int>(std::ceil(q.x1)) - cx, cy1 - cy};
    SDL_RenderSetClipRect(renderer_, &clip);
    for (const TileCopy& t : TileCopies(q, texW, texH)) {
      const SDL_Rect src{t.sx, t.sy, t.sw, t.sh};
      if (oneForOne) {
        // Whole pixels, as many as texels: a rectangle a fraction short would be stretched by
        // the software renderer, through a temporary surface of its size where it passes the
        // window's edge (a backdrop drifting past the edges, as the shop's does).
        const SDL_Rect dst{static_cast<int>(std::lround(t.dx)), static_cast<int>(std::lround(t.dy)),
                           t.sw, t.sh};
        SDL_RenderCopy(renderer_, tex, &src, &dst);
        continue;
      }
      const SDL_FRect dst{t.dx, t.dy, t.dw, t.dh};
      SDL_RenderCopyF(renderer_, tex, &src, &dst);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

// The copy at a new size is made over two frames, a piece each (its texture, which the renderer
// clears, then the stretch into it): the frame of the first goes without the backdrop.
SDL_Texture* Platform::ScaledBackdrop(const std::string& picture, SDL_Texture* tex, int w, int h,
                                      bool* later) {
  auto& all = pictures_->scaled;
  for (PictureCache::Scaled& sc : all) {
    if (!sc.texture || sc.picture != picture || sc.w != w || sc.h != h) continue;
    if (!sc.filled) {
      StretchInto(sc.texture, tex, nullptr);
      sc.filled = true;
    }
    if (&sc != &all[0]) std::swap(all[0], all[1]);
    return all[0].texture;
  }
  if (w <= 0 || h <= 0 || w > 4 * std::max(viewW_, 1) || h > 4 * std::max(viewH_, 1))
    return nullptr;
  // The older goes.
  if (all[1].texture) SDL_DestroyTexture(all[1].texture);
  all[1] = all[0];
  all[0] = {};
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  all[0] = {picture, w, h, t, false};
  if (drawWhole_) return ScaledBackdrop(picture, tex, w, h, later);
  *later = true;
  return nullptr;
}

namespace {
double SecondsSince(Uint64 start) {
  return double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}
}  // namespace

void Platform::Render(const engine::DrawList& list) {
  const Uint64 start = SDL_GetPerformanceCounter();
  UploadMadePictures();
  uploadSeconds_ = SecondsSince(start);
  frameComplete_ = true;
  SDL_SetRenderTarget(renderer_, nullptr);
  const SDL_Rect view{viewX_, viewY_, std::max(1, viewW_), std::max(1, viewH_)};
  const engine::Color& cc = list.clearColor;
  const bool bars = view.x != 0 || view.y != 0 || view.w != outW_ || view.h != outH_;
  // A clear ignores the viewport: black for the bars, then the frame's colour inside it; a frame
  // that fills the window is cleared once.
  SDL_RenderSetViewport(renderer_, nullptr);
  if (bars) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_RenderSetViewport(renderer_, &view);
  SDL_SetRenderDrawColor(renderer_, cc.R8(), cc.G8(), cc.B8(), 255);
  if (bars) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, nullptr);
  } else {
    SDL_RenderClear(renderer_);
  }
  text_->BeginFrame(view.w, view.h);
  text_->SetWhole(drawWhole_);
  FindCovers(list);
  for (drawing_ = 0; drawing_ < list.commands.size(); ++drawing_) {
    const engine::DrawCommand& c = list.commands[drawing_];
    if (!covers_.empty() && Covered(list, drawing_)) continue;
    if (c.kind == engine::DrawCommand::Kind::Text)
      text_->Draw(c);
    else
      DrawTriangles(list, c);
  }
  if (text_->Deferred()) frameComplete_ = false;
  covers_.clear();
  frameDrawn_ = true;
  drawnW_ = view.w;
  drawnH_ = view.h;
  // A frame that went without some pictures is kept, to be drawn whole if it is read.
  if (frameComplete_)
    incomplete_ = {};  // its room too: a frame is rarely incomplete
  else if (&list != &incomplete_)
    incomplete_ = list;
  // Once a second is often enough: what a new scene no longer draws waits that long at most.
  if (++renderedFrames_ % 60 == 0) {
    ReleaseOverBudget();
    DropUnwantedPictures();
    DropStaleStretches();
    ReturnFreedMemory();
  }
  renderSeconds_ = SecondsSince(start);
}

bool Platform::CapturePng(const std::string& path) {
  if (!frameDrawn_) {
    engine::Log("cannot save " + path + ": no frame has been drawn");
    return false;
  }
  if (!frameComplete_) {
    // A frame that is read is drawn whole: wait for its pictures, then draw it again.
    pictures_->maker.WaitAll();
    UploadMadePictures(/*all=*/true);
    const long frames = renderedFrames_;
    drawWhole_ = true;
    Render(incomplete_);
    drawWhole_ = false;
    renderedFrames_ = frames;  // the same frame, drawn twice
  }
  // The viewport is still the frame's, and reading without a rectangle reads just the viewport.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(drawnW_) * drawnH_ * 3);
  const int read =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), drawnW_ * 3);
  if (read != 0) {
    engine::Log("cannot save " + path + ": reading the frame failed (SDL: " + SDL_GetError() + ")");
    return false;
  }
  std::string why;
  if (!WritePngRgb(path, drawnW_, drawnH_, rgb.data(), drawnW_ * 3, &why)) {
    engine::Log("cannot save " + path + ": " + why);
    return false;
  }
  return true;
}

void Platform::Present() {
  presentSeconds_ = 0;
  if (!frameDrawn_) return;  // nothing new: the window keeps what it shows
  const Uint64 start = SDL_GetPerformanceCounter();
  SDL_RenderPresent(renderer_);
  presentSeconds_ = SecondsSince(start);
  // A shown back buffer holds nothing defined any more.
  frameDrawn_ = false;
}

void Platform::ToggleFullscreen() {
  if (headless_ || !window_) return;
  const Uint32 to = Fullscreen() ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (SDL_SetWindowFullscreen(window_, to) != 0)
    engine::Log(std::string("cannot change full screen (SDL: ") + SDL_GetError() + ")");
  UpdateViewport();
}

bool Platform::Fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                        SDL_WINDOW_FULLSCREEN_DESKTOP;
}

std::string Platform::RendererName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
  return info.name;
}

// ---- audio ----

void Platform::PlayOneShot(const std::string& clip, float volume) {
  if (mixer_) mixer_->PlayOneShot(clip, volume);
}
void Platform::PlaySource(int source, const std::string& clip, float volume, bool loop) {
  if (mixer_) mixer_->PlaySource(source, clip, volume, loop);
}
void Platform::StopSource(int source) {
  if (mixer_) mixer_->StopSource(source);
}
void Platform::SetSourceVolume(int source, float volume) {
  if (mixer_) mixer_->SetSourceVolume(source, volume);
}
bool Platform::IsSourcePlaying(int source) const {
  return mixer_ && mixer_->IsSourcePlaying(source);
}
void Platform::SetPaused(bool paused) {
  if (mixer_) mixer_->SetEnginePaused(paused);
}
void Platform::Prepare(const std::string& clip) {
  if (mixer_) mixer_->Prepare(clip);
}
void Platform::FinishSounds() {
  if (mixer_) mixer_->FinishClips();
}
bool Platform::AudioAvailable() const { return mixer_ && mixer_->available(); }

int Platform::GamepadCount() const { return pads_ ? pads_->count() : 0; }

}  // namespace backend::sdl
