#include "backend/web/browser.h"

#include <SDL.h>
#include <emscripten.h>

#include <malloc.h>

#include <atomic>

#include "backend/sdl/browser_sound.h"
#include "engine/log.h"

extern "C" {
// web/library.js
int orbelia_js_open(const char* url);
int orbelia_js_share(const char* subject, const char* text, const char* file);
int orbelia_js_online();
void orbelia_js_scene(const char* name);
}

namespace backend::web {
namespace {
std::atomic<int> g_storageRefused{0};
std::atomic<bool> g_storageNoticeShown{false};

void PushKey(SDL_Keycode key, SDL_Scancode scancode, Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scancode;
  SDL_PushEvent(&e);
}
}  // namespace

bool BrowserLinks::OpenURL(const std::string& url) {
  if (const std::string why = platform::DesktopLinks::CheckUrl(url); !why.empty()) {
    engine::Log("link refused: " + why);
    return false;
  }
  return orbelia_js_open(url.c_str()) != 0;
}

platform::ShareResult BrowserShareSheet::Share(const platform::ShareRequest& request) {
  // Bit 1: the share sheet opened with the picture; bit 2: the text went to the clipboard.
  const int how =
      orbelia_js_share(request.subject.c_str(), request.text.c_str(), request.file.c_str());
  platform::ShareResult result;
  result.pictureOpened = (how & 1) != 0;
  result.textCopied = (how & 2) != 0;
  engine::Log(std::string("share: ") +
              (result.pictureOpened ? "the share sheet has the picture"
                                    : "no share sheet for the picture") +
              (result.textCopied ? ", the text is on the clipboard" : ", no clipboard"));
  return result;
}

bool BrowserReachability::InternetReachable() const { return orbelia_js_online() != 0; }

void ShowScene(const std::string& name) { orbelia_js_scene(name.c_str()); }

std::string TakeStorageNotice() {
  if (!g_storageRefused.load() || g_storageNoticeShown.exchange(true)) return "";
  return "This browser keeps no saves (private mode or no room): progress lasts until the page "
         "closes";
}

double HeapBytes(HeapFigure figure) {
  const struct mallinfo m = mallinfo();
  switch (figure) {
    case HeapFigure::InUse:
      return double(m.uordblks);
    case HeapFigure::Held:
      return double(m.arena);
    case HeapFigure::Peak:
      return double(m.usmblks);
  }
  return 0;
}

}  // namespace backend::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void orbelia_web_back() {
  backend::web::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, SDL_KEYDOWN);
  backend::web::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, SDL_KEYUP);
}

EMSCRIPTEN_KEEPALIVE void orbelia_web_background(int hidden) {
  SDL_Event e{};
  e.type = hidden ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
}

EMSCRIPTEN_KEEPALIVE void orbelia_web_audio() {
  SDL_SetHint(backend::sdl::kBrowserSoundAllowed, "1");
  SDL_Event e{};
  e.type = SDL_AUDIODEVICEADDED;
  e.adevice.iscapture = 0;
  SDL_PushEvent(&e);
}

EMSCRIPTEN_KEEPALIVE void orbelia_web_storage(int kept) {
  if (!kept && !backend::web::g_storageRefused.exchange(1))
    engine::Log("the browser refused to keep the saves");
}

EMSCRIPTEN_KEEPALIVE double orbelia_web_heap(int figure) {
  return backend::web::HeapBytes(static_cast<backend::web::HeapFigure>(figure));
}
}
