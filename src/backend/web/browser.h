#pragma once
// The browser's side of the outside services, for the page build: links in a new tab, the
// browser's share sheet (or the clipboard), and what the page tells the game (its back gesture
// or button, the tab going to the background, storage the browser refuses).
#include <string>

#include "platform/links.h"
#include "platform/reachability.h"
#include "platform/share_sheet.h"

namespace engine {
class World;
}

namespace backend::web {

// Opens web and store links in a new tab; other schemes are refused as on the desktop.
class BrowserLinks final : public platform::Links {
 public:
  bool OpenURL(const std::string& url) override;
};

// The browser's share sheet with the text and, where the browser takes files, the picture; the
// text also goes to the clipboard, so that it is at hand whatever the player picks, and where
// there is no share sheet that is all.
class BrowserShareSheet final : public platform::ShareSheet {
 public:
  platform::ShareResult Share(const platform::ShareRequest& request) override;
};

// What the browser says of its network (navigator.onLine).
class BrowserReachability final : public platform::Reachability {
 public:
  bool InternetReachable() const override;
};

// The screen shown, on the page's body (data-scene), for assistive tools and the page's tests;
// `world` is the one whose buttons orbelia_web_buttons lists.
void ShowScene(const std::string& name, const engine::World& world);

// The buttons a finger could press now, as the focus keys order them: a JSON list of
// {"path", "text", "x", "y", "w", "h"} (the button's object path from its canvas, the texts on it
// or, for a bare button stretched over a card, on the card, and its rectangle in canvas pixels
// from the top-left).
std::string ButtonsJson(const engine::World& world);

// The text a player reads when the browser keeps no saves; empty while it keeps them.
std::string TakeStorageNotice();

// The heap in the module's fixed memory, in bytes: what is allocated now, what the allocator
// holds from that memory now, and the most it ever held.
enum class HeapFigure { InUse = 0, Held = 1, Peak = 2 };
double HeapBytes(HeapFigure figure);

}  // namespace backend::web

// Called by the page.
extern "C" {
// The back gesture or the browser's back button: the game's back key, pressed and released.
void orbelia_web_back();
// 1 when the tab is hidden (or the phone locked), 0 when it shows again.
void orbelia_web_background(int hidden);
// The player's first tap or key: the browser allows sound from now on.
void orbelia_web_audio();
// 0 when the browser refused to keep the saves (private mode, no room), 1 when it keeps them.
void orbelia_web_storage(int kept);
// A HeapFigure, for the page's benchmarks (window.orbeliaHeap).
double orbelia_web_heap(int figure);
// ButtonsJson of the shown screen, for the page's tests and devtools ("[]" before the first).
// The text stays valid until the next call.
const char* orbelia_web_buttons();
}
