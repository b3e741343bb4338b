#include "backend/sdl/platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "art/library.h"
#include "backend/sdl/gamepad.h"
#include "backend/sdl/mixer.h"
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
  std::unordered_map<std::string, SDL_Texture*> textures;
  std::unordered_set<std::string> missing;  // logged once each, then drawn untextured
  // Untextured triangles are drawn with this: the software renderer turns untextured quads into
  // rectangle fills that ignore additive blending, while textured quads blend right everywhere.
  SDL_Texture* white = nullptr;
  std::vector<engine::Vertex> wrapped;  // scratch, kept to avoid a fresh allocation per command
  std::vector<SDL_Vertex> sdl;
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

// Straight alpha filtered linearly mixes in the colour of fully transparent pixels, which art
// leaves black: edges would darken. Those pixels take their visible neighbours' mean colour.
std::vector<std::uint8_t> BleedEdges(const art::Image& img) {
  std::vector<std::uint8_t> out(img.rgba.begin(),
                                img.rgba.begin() + std::size_t(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* p = &out[(std::size_t(y) * img.width + x) * 4];
      if (p[3] != 0) continue;
      int sum[3] = {0, 0, 0}, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= img.width || ny >= img.height) continue;
          const std::uint8_t* q = &img.rgba[(std::size_t(ny) * img.width + nx) * 4];
          if (q[3] == 0) continue;
          for (int k = 0; k < 3; ++k) sum[k] += q[k];
          ++n;
        }
      if (n > 0)
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(sum[k] / n);
    }
  return out;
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
    // Without a Wayland session SDL's Wayland probe only prints its library's complaint before
    // our own line; an SDL_VIDEODRIVER in the environment still wins over this hint.
    if (!std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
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

  if (o.headless) {
    p->renderer_ =
        SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  } else {
    Uint32 rf = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (o.vsync) rf |= SDL_RENDERER_PRESENTVSYNC;
    p->renderer_ = SDL_CreateRenderer(p->window_, -1, rf);
    if (!p->renderer_) {
      engine::Log(std::string("no accelerated renderer (SDL: ") + SDL_GetError() +
                  "); drawing in software");
      p->renderer_ =
          SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
  }
  if (!p->renderer_) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
  HoldGraphicsDriversForLeakReports();

  p->UpdateViewport();
  if (!p->EnsureFrame())
    return fail(std::string("cannot create the frame texture: ") + SDL_GetError());
  p->text_ = TextRenderer::Create(p->renderer_, error);
  if (!p->text_) return nullptr;
  p->mixer_ = std::make_unique<Mixer>();
  p->pads_ = std::make_unique<Gamepads>();
  return p;
}

Platform::~Platform() {
  pads_.reset();
  mixer_.reset();
  text_.reset();  // its textures belong to the renderer
  DropTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlInitialised_) SDL_Quit();
}

void Platform::DropTextures() {
  if (pictures_) {
    for (auto& [name, t] : pictures_->textures)
      if (t) SDL_DestroyTexture(t);
    pictures_->textures.clear();
    if (pictures_->white) SDL_DestroyTexture(pictures_->white);
    pictures_->white = nullptr;
  }
  if (text_) text_->DropTextures();
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  frameW_ = frameH_ = 0;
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
}

bool Platform::EnsureFrame() {
  const int w = std::max(1, viewW_), h = std::max(1, viewH_);
  if (frame_ && frameW_ == w && frameH_ == h) return true;
  if (frame_) SDL_DestroyTexture(frame_);
  frameDrawn_ = false;
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!frame_) {
    frameW_ = frameH_ = 0;
    return false;
  }
  // Copied to the window as it stands: the frame is opaque.
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  frameW_ = w;
  frameH_ = h;
  return true;
}

engine::Vec2 Platform::WindowPointToView(float x, float y) const {
  return backend::sdl::WindowPointToView(x, y, winW_, winH_, outW_, outH_,
                                         {viewX_, viewY_, viewW_, viewH_});
}

// ---- events ----

bool Platform::PollEvents(engine::InputState& input) {
  input.BeginFrame();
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
        EnsureFrame();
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

void Platform::PreloadPictures(const std::vector<std::string>& names) {
  for (const std::string& name : names) PictureTexture(name);
}

void Platform::PreloadSounds(const std::vector<std::string>& names) {
  if (mixer_) mixer_->Preload(names);
}

SDL_Texture* Platform::PictureTexture(const std::string& name) {
  if (auto it = pictures_->textures.find(name); it != pictures_->textures.end()) return it->second;
  if (pictures_->missing.contains(name)) return nullptr;
  const art::Image* img = art::FindPicture(name);
  SDL_Texture* t = nullptr;
  if (img && img->width > 0 && img->height > 0 &&
      img->rgba.size() >= static_cast<std::size_t>(img->width) * img->height * 4) {
    // Straight alpha, as SDL's blend modes expect it.
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->width,
                          img->height);
    if (t) {
      const std::vector<std::uint8_t> pixels = BleedEdges(*img);
      SDL_UpdateTexture(t, nullptr, pixels.data(), img->width * 4);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
  }
  if (!t) {
    pictures_->missing.insert(name);
    engine::Log(img ? "cannot make a texture of picture \"" + name + "\" (SDL: " + SDL_GetError() +
                          "); drawn untextured"
                    : "no picture named \"" + name + "\"; drawn untextured");
    return nullptr;
  }
  pictures_->textures.emplace(name, t);
  return t;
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
  SDL_Texture* tex = c.picture.empty() ? nullptr : PictureTexture(c.picture);
  const bool flat = !tex;
  if (flat) tex = WhiteTexture();
  if (!tex) return;
  const engine::Vertex* v = list.vertices.data() + first;
  auto& out = pictures_->sdl;
  out.clear();
  bool inside = true;
  if (!flat)
    for (long long i = 0; i < count && inside; ++i) inside = UvInside(v[i]);
  if (flat) {
    // Any uv samples white, but SDL refuses uvs outside 0..1 and treats a quad of one uv as an
    // untextured fill again; so spread them over the command's bounds.
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (long long i = 1; i < count; ++i) {
      x0 = std::min(x0, v[i].position.x);
      x1 = std::max(x1, v[i].position.x);
      y0 = std::min(y0, v[i].position.y);
      y1 = std::max(y1, v[i].position.y);
    }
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

void Platform::Render(const engine::DrawList& list) {
  if (!EnsureFrame()) return;
  SDL_SetRenderTarget(renderer_, frame_);
  const engine::Color& cc = list.clearColor;
  SDL_SetRenderDrawColor(renderer_, cc.R8(), cc.G8(), cc.B8(), 255);
  SDL_RenderClear(renderer_);
  text_->BeginFrame();
  for (const auto& c : list.commands) {
    if (c.kind == engine::DrawCommand::Kind::Text)
      text_->Draw(c);
    else
      DrawTriangles(list, c);
  }
  frameDrawn_ = true;
}

bool Platform::CapturePng(const std::string& path) {
  if (!frameDrawn_ || !frame_) {
    engine::Log("cannot save " + path + ": no frame has been drawn");
    return false;
  }
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frameW_) * frameH_ * 3);
  SDL_SetRenderTarget(renderer_, frame_);
  const int read =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), frameW_ * 3);
  SDL_SetRenderTarget(renderer_, nullptr);
  if (read != 0) {
    engine::Log("cannot save " + path + ": reading the frame failed (SDL: " + SDL_GetError() + ")");
    return false;
  }
  std::string why;
  if (!WritePngRgb(path, frameW_, frameH_, rgb.data(), frameW_ * 3, &why)) {
    engine::Log("cannot save " + path + ": " + why);
    return false;
  }
  return true;
}

void Platform::Present() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);  // the side bars
  if (frameDrawn_ && frame_) {
    const SDL_Rect dst{viewX_, viewY_, viewW_, viewH_};
    SDL_RenderCopy(renderer_, frame_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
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
bool Platform::AudioAvailable() const { return mixer_ && mixer_->available(); }

int Platform::GamepadCount() const { return pads_ ? pads_->count() : 0; }

}  // namespace backend::sdl
