/*
 * Carries calls between the game and the web page around it. Outward, the platform classes and
 * ShowScene hand C strings to the orbelia_js functions and turn the returned ints into results.
 * Inward, the exported orbelia_web functions either queue SDL events, so that page input arrives
 * the way device input does, or set and read state here. That state is two storage flags and a
 * pointer to the world last passed to ShowScene, from which the button list is built afresh on
 * each request.
 */
#include "backend/web/browser.h"

#include <SDL.h>
#include <emscripten.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "backend/sdl/browser_sound.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"

extern "C" {
// web/library.js
int orbelia_js_open(const char* url);
int orbelia_js_share(const char* subject, const char* text, const char* file);
int orbelia_js_online();
void orbelia_js_scene(const char* name);
}

namespace backend::web {
namespace {
// Set by orbelia_web_storage and not cleared here, so a later report that saves are kept does not
// take the refusal back.
std::atomic<int> g_storageRefused{0};
std::atomic<bool> g_storageNoticeShown{false};
const engine::World* g_world = nullptr;  // the session's, which the page keeps to its end

void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

// The shown texts on a control and below it, in order, one space between.
void AppendTexts(const engine::GameObject& o, std::string& out) {
  // An inactive object hides its whole subtree, while a disabled or empty Text below drops only
  // its own words and the children are still visited.
  if (!o.activeInHierarchy()) return;
  if (const auto* t = o.GetComponent<engine::Text>(); t && t->enabled && !t->text.empty()) {
    if (!out.empty()) out += ' ';
    out += t->text;
  }
  for (const engine::GameObject* child : o.children()) AppendTexts(*child, out);
}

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
  // CheckUrl returns the reason for a refusal, so an empty string means the link may be opened.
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
  // The bits are independent: 3 means both happened, 2 only the copied text, 0 neither.
  result.pictureOpened = (how & 1) != 0;
  result.textCopied = (how & 2) != 0;
  engine::Log(std::string("share: ") +
              (result.pictureOpened ? "the share sheet has the picture"
                                    : "no share sheet for the picture") +
              (result.textCopied ? ", the text is on the clipboard" : ", no clipboard"));
  return result;
}

bool BrowserReachability::InternetReachable() const { return orbelia_js_online() != 0; }

void ShowScene(const std::string& name, const engine::World& world) {
  // Set before the page hears the scene's name, so a request for the buttons made in answer to it
  // already lists this world.
  g_world = &world;
  orbelia_js_scene(name.c_str());
}

std::string ButtonsJson(const engine::World& world) {
  std::string out = "[";
  for (const engine::Button* button : world.Ui().FocusOrder()) {
    const engine::GameObject& o = button->gameObject();
    engine::Vec2 c[4];
    if (!world.Ui().ScreenCorners(o, c)) continue;
    std::string path = o.name;
    // Walks up to the root and puts each parent in front, so a button C under B under A gives
    // A/B/C.
    for (const engine::GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    std::string texts;
    AppendTexts(o, texts);
    // A bare button laid over a card reads as the card: its name, price or state.
    if (const auto* r = o.GetComponent<engine::RectTransform>();
        texts.empty() && o.parent() && r && r->anchorMin == engine::Vec2{0, 0} &&
        r->anchorMax == engine::Vec2{1, 1} && r->sizeDelta == engine::Vec2{0, 0})
      AppendTexts(*o.parent(), texts);
    // The smallest and largest of all four corners give the upright box around the button, even if
    // it is turned.
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    const float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // Only the opening bracket makes a length of 1, so skipped buttons leave no stray comma.
    if (out.size() > 1) out += ',';
    out += "{\"path\":";
    AppendQuoted(out, path);
    out += ",\"text\":";
    AppendQuoted(out, texts);
    char rect[96];
    std::snprintf(rect, sizeof rect, ",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", x0, y0,
                  x1 - x0, y1 - y0);
    out += rect;
  }
  return out + "]";
}

std::string TakeStorageNotice() {
  // The refusal is tested first: with no refusal the exchange does not run, and the one showing is
  // not used up. After that, only the first call gets the text.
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
  // Reached for a number outside HeapFigure, which orbelia_web_heap casts unchecked: 3 gives 0.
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
  // The hint comes before the event, so that a handler of the event already finds it set.
  SDL_SetHint(backend::sdl::kBrowserSoundAllowed, "1");
  SDL_Event e{};
  e.type = SDL_AUDIODEVICEADDED;
  e.adevice.iscapture = 0;
  SDL_PushEvent(&e);
}

EMSCRIPTEN_KEEPALIVE void orbelia_web_storage(int kept) {
  // The exchange returns the old value, so repeated refusals are logged once.
  if (!kept && !backend::web::g_storageRefused.exchange(1))
    engine::Log("the browser refused to keep the saves");
}

EMSCRIPTEN_KEEPALIVE double orbelia_web_heap(int figure) {
  return backend::web::HeapBytes(static_cast<backend::web::HeapFigure>(figure));
}

EMSCRIPTEN_KEEPALIVE const char* orbelia_web_buttons() {
  // Static so that the returned pointer outlives the call; the next call overwrites the text.
  static std::string listed;
  listed = backend::web::g_world ? backend::web::ButtonsJson(*backend::web::g_world) : "[]";
  return listed.c_str();
}
}
