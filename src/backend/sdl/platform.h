#pragma once
// The SDL2 desktop backend: one portrait window, its drawing, input, fonts and audio, behind the
// engine's RenderPort and AudioPort. SDL is a process-wide library, so at most one Platform may be
// open at a time.
//
// Frame loop, as the app drives it:
//   while (platform->PollEvents(input)) {
//     if (platform->Suspended()) { platform->WaitForEvents(100); continue; }
//     ...step the engine, which calls Render(list)...
//     (optionally CapturePng(path))
//     platform->Present();   // windowed only
//   }
//
// Coordinates: the draw list is in viewport pixels, top-left origin, y down. Input positions are in
// viewport pixels with the origin at the bottom-left, y up. The viewport is the whole window unless
// the window is wider than 9:16; then it is a centred 9:16 band with black bars at the sides.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "art/budget.h"
#include "art/library.h"
#include "engine/audio.h"
#include "engine/draw_list.h"
#include "engine/input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;
union SDL_Event;

namespace backend::sdl {

class TextRenderer;
class Mixer;
class Gamepads;

struct Options {
  int width = 540, height = 960;  // window size in screen points (HiDPI screens have more pixels)
  bool fullscreen = false;
  // SDL's offscreen video driver with the software renderer and, unless SDL_AUDIODRIVER is set in
  // the environment, no audio at all. Never suspends.
  bool headless = false;
  bool vsync = true;  // windowed only; the software renderer never waits
  std::string title = "Orbelia";
  // The desktop's name for the window (X11's WM_CLASS, Wayland's app id): the one the desktop
  // entry gives, so that a dock groups the window with its launcher. Empty: SDL's default. An
  // SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS in the environment still wins.
  std::string windowClass;
  std::string shaderCacheDir;  // becomes MESA_SHADER_CACHE_DIR when not empty
  // Bytes of picture textures kept once no shown scene draws them (the pictures on screen are
  // kept whatever their size).
  std::size_t pictureBudgetBytes = std::size_t(16) << 20;
};

class Platform final : public engine::RenderPort, public engine::AudioPort {
 public:
  // nullptr and a one-line reason in *error when the window, renderer or fonts cannot be had.
  // No audio device is not an error: the platform then runs silent.
  static std::unique_ptr<Platform> Open(const Options& options, std::string* error);
  ~Platform() override;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Calls input.BeginFrame(), then feeds every pending event. False once the window was closed or
  // the program was asked to quit. On the call in which suspension begins, input has already
  // released everything that was held (see Suspended).
  bool PollEvents(engine::InputState& input);
  // Minimised or without focus (or sent to the background on a phone): the app steps no frames
  // and audio is paused. Always false when headless.
  bool Suspended() const { return minimized_ || !focused_ || background_; }
  // The window was exposed (shown again, uncovered) since the last call: its pixels may be gone,
  // and a suspended game, which draws nothing, must draw its frame again.
  bool TakeExposed() { return std::exchange(exposed_, false); }
  // Blocks until an event arrives or timeoutMs passes; for the suspended loop.
  void WaitForEvents(int timeoutMs);

  // The game viewport in real pixels, as of the last PollEvents (or Open).
  int PixelWidth() const { return viewW_; }
  int PixelHeight() const { return viewH_; }

  // Draws the list straight into the window's back buffer; the frame stays readable by
  // CapturePng until it is presented or the next Render.
  void Render(const engine::DrawList& list) override;
  // The frame drawn last, without the side bars, as an opaque PNG; parent folders are created.
  // False (with a line in the log) once that frame has been presented.
  bool CapturePng(const std::string& path) override;
  // Shows the frame drawn since the last Present (waits for vsync in a window); without a new
  // frame it does nothing. A headless program need never call it: nobody sees the window.
  void Present();
  bool FrameReadable() const { return frameDrawn_; }  // CapturePng has a frame to read
  // The last frame drew all it was given: none of its pictures or texts was left for later.
  bool FrameWhole() const { return frameComplete_; }
  // Seconds the last Render (its uploads included) and the last Present took, for --stats.
  double LastRenderSeconds() const { return renderSeconds_; }
  double LastPresentSeconds() const { return presentSeconds_; }
  double LastUploadSeconds() const { return uploadSeconds_; }  // of the last Render

  void ToggleFullscreen();  // full screen at the desktop's resolution and back; no-op headless
  bool Fullscreen() const;

  // ---- audio; every call is a no-op when no audio device could be opened ----
  // Clips are made on a worker: a source whose clip is not made yet starts once it is, a
  // one-shot whose clip is not made yet goes unheard that once (see Mixer).
  void PlayOneShot(const std::string& clip, float volume) override;
  void PlaySource(int source, const std::string& clip, float volume, bool loop) override;
  void StopSource(int source) override;
  void SetSourceVolume(int source, float volume) override;
  bool IsSourcePlaying(int source) const override;
  // The engine's global pause. Audio also pauses while Suspended(); it resumes only when neither
  // holds.
  void SetPaused(bool paused) override;
  void Prepare(const std::string& clip) override;
  // Waits for every sound asked for so far and starts the sources waiting for one: for tests
  // and tools; frames take what is made as they poll events.
  void FinishSounds();
  bool AudioAvailable() const;
  // The player's volumes and key bindings are the engine's; the game controllers are here.
  int GamepadCount() const;

  bool Headless() const { return headless_; }
  std::string RendererName() const;
  // The pictures held as textures: made at their first drawing, released when the budget needs
  // the room and nothing drew them for a while.
  art::AssetCounts PictureCounts() const;
  // Pictures are made on a worker: a frame that asks for one not made yet goes without it (a
  // frame that is read, by CapturePng, waits and is drawn whole). This waits for every picture
  // asked for so far and uploads it: a benchmark's warm-up.
  void FinishPictures();
  // The sounds the mixer holds, made at their first playing (none without an audio device).
  art::AssetCounts SoundCounts() const;
  // The software renderer's stretched copies of pictures' parts, and the texts held as textures
  // (made: since the start), each within its budget.
  art::AssetCounts StretchCounts() const;
  art::AssetCounts TextCounts() const;

 private:
  Platform() = default;
  void UpdateViewport();
  std::size_t TextBudget() const;  // bytes of text textures held (see TextRenderer::SetBudget)
  SDL_Texture* PictureTexture(const std::string& name);
  // Uploads the pictures made since, in pieces of up to kUploadBytesPerFrame of pixels a frame
  // unless `all`.
  void UploadMadePictures(bool all = false);
  static constexpr std::size_t kUploadBytesPerFrame = std::size_t(4) << 20;
  void UploadFailed(const std::string& name, bool made);  // drawn untextured, said once
  void Hold(const std::string& name, SDL_Texture* texture, std::size_t bytes, bool opaque);
  void ReleaseOverBudget();
  void MakeRoom(std::size_t bytes);
  // Releases the least recently drawn pictures not drawn in the last keepFrames until what is
  // held fits `budget`.
  void Release(std::size_t budget, long keepFrames);
  // Gives up the pictures on their way that no frame has drawn for kKeepDrawnFrames (a scene
  // left before they were ready).
  void DropUnwantedPictures();
  // A picture painted on the worker takes its canvas (four floats a pixel: four times the
  // picture) and the picture itself while it is made.
  static constexpr std::size_t kMakingFactor = 5;
  // Once textures of a kTrimBytes or more were freed since, the heap's free pages go back to the
  // system (glibc keeps them otherwise).
  void ReturnFreedMemory();
  static constexpr std::size_t kTrimBytes = std::size_t(1) << 20;
  // A picture drawn in the last two seconds of frames is on screen: never released.
  static constexpr long kKeepDrawnFrames = 120;
  // Room for a new picture is made of those not drawn for half a second: the screen left.
  static constexpr long kKeepFramesForRoom = 30;
  SDL_Texture* WhiteTexture();
  void DrawTriangles(const engine::DrawList& list, const engine::DrawCommand& command);
  bool OutsideView(const engine::Vertex* v, long long count) const;
  bool FillPlainQuads(const engine::DrawCommand& c, const engine::Vertex* v, long long count);
  bool CopyStretched(const engine::DrawCommand& c, const engine::Vertex* v, long long count,
                     SDL_Texture* tex);
  // The part `src` of the picture stretched to w x h, made once it has been drawn at that size
  // kSteadyFrames frames in a row and kept while frames draw it; nullptr before, and when the
  // copies drawn in the last two frames leave no room in StretchBudget(). With `pixels`, only
  // the copy's pixels are kept, for BlendOver: *pixels is set, nullptr returned.
  SDL_Texture* Stretch(const std::string& picture, SDL_Texture* tex, const SDL_Rect& src, int w,
                       int h, const std::vector<std::uint32_t>** pixels = nullptr);
  static constexpr long kSteadyFrames = 4;
  // A view and a half of pixels, at most kStretchedBytes: what the busiest screens draw stretched
  // in one frame (a result panel over the career map, 1.3 views at 540 x 960).
  std::size_t StretchBudget() const;
  // Releases the least recently drawn copies until `bytes` more fit the budget; false if not.
  bool MakeStretchRoom(std::size_t bytes);
  void DropStaleStretches();
  // A new texture of w x h holding `src` of tex (all of it: nullptr) stretched, for copying one
  // for one (and its pixels read into `pixels`); nullptr when it cannot be made.
  SDL_Texture* StretchedCopy(SDL_Texture* tex, const SDL_Rect* src, int w, int h,
                             std::vector<std::uint32_t>* pixels = nullptr);
  void StretchInto(SDL_Texture* target, SDL_Texture* tex, const SDL_Rect* src);
  // The window's surface where the frame is blended by our own code as SDL would blend it;
  // nullptr where SDL draws it all.
  SDL_Surface* ScreenToBlendOn();
  static constexpr std::size_t kStretchedBytes = std::size_t(8) << 20;
  static constexpr std::size_t kMostStretches = 512;  // sizes seen, with a copy or not yet
  // The backdrop's copy at w x h; nullptr, with *later set, while it is being made.
  SDL_Texture* ScaledBackdrop(const std::string& picture, SDL_Texture* tex, int w, int h,
                              bool* later);
  bool CopyBackdrop(const engine::DrawCommand& c, const engine::Vertex* v, long long count,
                    SDL_Texture* tex);
  // What a later opaque flat rectangle covers (a screen's header and footer bars) is never seen:
  // the software renderer leaves a command under one undrawn, and a backdrop's rows under bars
  // across the view uncopied. Pixels of the view, x0 y0 inclusive, x1 y1 exclusive.
  struct Cover {
    std::size_t command;
    int x0, y0, x1, y1;
  };
  void FindCovers(const engine::DrawList& list);
  bool Covered(const engine::DrawList& list, std::size_t command);
  void UncoveredRows(int* top, int* bottom) const;  // of the command drawn now
  std::vector<Cover> covers_;
  std::size_t drawing_ = 0;  // the command being drawn
  void DropTextures();
  void HandleWindowEvent(const SDL_Event& e, engine::InputState& input);
  void SetSuspendedFlags(bool minimized, bool focused, bool background, engine::InputState& input);
  engine::Vec2 WindowPointToView(float x, float y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool frameDrawn_ = false;  // a frame is in the back buffer and not presented yet
  int drawnW_ = 0, drawnH_ = 0;
  long renderedFrames_ = 0;
  double renderSeconds_ = 0, presentSeconds_ = 0, uploadSeconds_ = 0;
  bool frameComplete_ = true;    // every picture and text of the last frame was there
  bool drawWhole_ = false;       // the frame is read: nothing is left for a later frame
  engine::DrawList incomplete_;  // the last frame, when it was not
  bool headless_ = false;
  bool software_ = false;  // SDL's software renderer (headless, or a window of a megapixel or less)
  bool sdlInitialised_ = false;

  int outW_ = 0, outH_ = 0;  // renderer output in pixels
  int winW_ = 1, winH_ = 1;  // window in points (mouse coordinates)
  int viewX_ = 0, viewY_ = 0, viewW_ = 0, viewH_ = 0;

  bool minimized_ = false, focused_ = true, background_ = false;
  bool exposed_ = false;
  bool quit_ = false;

  std::unique_ptr<TextRenderer> text_;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<Gamepads> pads_;

  struct PictureCache;
  std::unique_ptr<PictureCache> pictures_;
  std::unordered_set<std::string> loggedBadCommands_;
  std::size_t heldSinceTrim_ = 0;  // the most textures held since the heap was last trimmed
};

}  // namespace backend::sdl
