#!/usr/bin/python3
"""The page in a real browser: Debian's headless Chromium, driven in real time through its
DevTools protocol.

    browser_test.py PAGE_FOLDER NATIVE_ORBELIA OUTPUT_FOLDER

1. The pilot's summary for seed 5 over 120 s, in the page, equals the native program's (state
   hash included); its --stats line is kept for the budgets.
2. At a phone's size with touch: the start menu shows (and keeps its view when the phone is
   turned), a tap opens the career's level select, the
   back gesture closes it, a tap on a level starts it, a hidden tab pauses it, and swipes move
   the ship.
3. A reload keeps the coins and the career level that the pilot earned in the page.
   The whole game by touch at a phone's size (the pilot first takes the career on to the ranked
   run): a ranked run played to its end, its coins claimed into the wallet, a ship bought with
   them in the shop, whose page a finger scrolls and turns, fewer flashes turned on in the
   options; after a reload the ship is owned
   and the option on; the page's button makes it full screen. Served for the network, over
   HTTPS, the page is still cross-origin isolated.
4. Offline, the page opens from its kept copy.
5. A browser that refuses storage is told to the player, and the game plays on.
6. Nothing on the console is an error or a warning.
Screenshots of each step go to the output folder, with budgets.txt."""
import base64
import gzip
import json
import os
import re
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402

SEED, SECONDS = 5, 120
LEVEL_SEED = 1  # the level's events, so that the swipes meet the same field every time
# Where the level select covers the start menu's texts, clear of the drifting planet and ship; and
# the Career button, dimmed while a panel is up.
PANEL = (0.36, 0.28, 0.94, 0.52)
CAREER_BUTTON = (0.2, 0.755, 0.8, 0.81)
PHONE = (390, 844, 3)  # CSS pixels and pixel ratio of a common phone
# The pilot's second stint, which takes the career on to the ranked run (career level 5); and the
# seed of the ranked run played by touch, whose ship left alone passes the first event close by.
PILOT_ON, RANKED_OPENS, RANKED_SEED = 400, 5, 4
# The saved wallet, read in the page (as wallet_of does).
WALLET_JS = """const l = JSON.parse(FS.readFile('/save/synced.json', {encoding: 'utf8'}))
  .currency.CoinWallet.devices;
const wallet = Object.values(l).reduce((n, d) => n + (Array.isArray(d) ? d[0] + d[1] : d.add + d.sub), 0);"""
# Chromium's own notice about the audio node that SDL's browser audio uses; it is the browser
# talking about a library's API, not the page going wrong.
ALLOWED = [re.compile(r"^The ScriptProcessorNode is deprecated")]


# The tab hidden or shown again, as the browser tells the page.
VISIBILITY = """Object.defineProperty(document, 'hidden', {value: %s, configurable: true});
document.dispatchEvent(new Event('visibilitychange')); true"""


# IndexedDB refused, as some private modes do.
NO_STORAGE = """Object.defineProperty(window, 'indexedDB', {get() {
  throw new DOMException('The user denied permission to access the database.', 'SecurityError');
}});"""


class Failure(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def summary_key(line):
    """The summary without what depends on the machine (speed, memory)."""
    line = re.sub(r", [\d.]+ game seconds per real second", "", line)
    return re.sub(r", peak memory [\d.]+ MB( \([^)]*\))?", "", line)


class Shot:
    def __init__(self, data):
        self.data = data
        self.decoded = None

    def image(self):
        if self.decoded is None:
            self.decoded = png.read(self.data)
        return self.decoded


class Page:
    def __init__(self, browser, base):
        self.tab = browser.tab
        self.base = base
        self.seen = 0
        self.lines = []
        self.problems = []
        for domain in ("Runtime", "Log", "Page"):
            self.tab.call(domain + ".enable")

    def collect(self, seconds=0.0):
        self.tab.pump(seconds)
        for e in self.tab.events[self.seen:]:
            method, p = e["method"], e["params"]
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in p["args"])
                self.lines.append(text)
                if p["type"] in ("error", "warning", "assert"):
                    self.problems.append(f"console.{p['type']}: {text}")
            elif method == "Log.entryAdded":
                entry = p["entry"]
                if entry["level"] in ("error", "warning") and not any(
                        a.search(entry["text"]) for a in ALLOWED):
                    self.problems.append(f"{entry['source']} {entry['level']}: {entry['text']}"
                                         + (f" ({entry['url']})" if entry.get("url") else ""))
            elif method == "Runtime.exceptionThrown":
                d = p["exceptionDetails"]
                self.problems.append("exception: " + d.get("exception", {}).get(
                    "description", d.get("text", "")))
        self.seen = len(self.tab.events)

    def wait_line(self, pattern, timeout, since=0):
        """The first console line like `pattern` among those from the `since`th on."""
        deadline = time.monotonic() + timeout
        rx = re.compile(pattern)
        while True:
            for line in self.lines[since:]:
                if rx.search(line):
                    return line
            if time.monotonic() > deadline:
                raise Failure(f"no console line like /{pattern}/ in {timeout} s; the last lines: "
                              + " | ".join(self.lines[-5:]))
            self.collect(0.2)

    def wait_for(self, expression, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.collect(0.2)
            if self.tab.evaluate(expression):
                return
        raise Failure(f"{what}: not within {timeout} s")

    def size(self, width, height, ratio, touch):
        self.tab.call("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": touch})
        self.tab.call("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})

    def open(self, query=""):
        self.open_at(self.base, query)

    def open_at(self, base, query=""):
        self.tab.call("Page.navigate", {"url": base + "index.html" + query})
        self.wait_for("document.readyState === 'complete'", 30, "the page loads")

    def scene(self):
        return self.tab.evaluate("document.body?.dataset.scene || ''")

    def wait_scene(self, name, timeout=30):
        self.wait_for(f"document.body?.dataset.scene === {json.dumps(name)}", timeout,
                      f"the screen {name} shows")

    def shot(self, path=None, scale=0.5):
        """A screenshot at `scale` of the device's pixels, kept at `path` when given; decoded
        only when read, so that taking it holds the game up as little as can be."""
        m = self.tab.evaluate("[innerWidth, innerHeight]")
        data = base64.b64decode(self.tab.call("Page.captureScreenshot", {"format": "png", "clip": {
            "x": 0, "y": 0, "width": m[0], "height": m[1], "scale": scale}})["data"])
        if path:
            with open(path, "wb") as f:
                f.write(data)
        return Shot(data)

    def steady_shot(self, path, timeout=3):
        """A screenshot kept at `path` once the screen's brightness holds between two small looks,
        so that a screen fading in is kept as it then stands (its stars may still move)."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            now = png.brightness(self.shot(scale=0.1).image(), (0.0, 0.0, 1.0, 1.0))
            if last is not None and abs(now - last) < 0.5:
                break
            last = now
            self.collect(0.1)
        return self.shot(path)

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.tab.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.collect(0.1)
        self.touch("touchEnd", x, y)
        self.collect(0.1)

    def buttons(self):
        """What a finger could press now: {path, text, x, y, w, h}, centres in CSS pixels."""
        return self.tab.evaluate("window.orbeliaButtons ? orbeliaButtons() : []") or []

    def button(self, name, timeout=20):
        """The button whose path ends with `name`, once it stays put between two looks (a panel
        sliding in has come to rest)."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            found = next((b for b in self.buttons() if b["path"].endswith(name)), None)
            if found and last and abs(found["x"] - last["x"]) < 0.5 and abs(
                    found["y"] - last["y"]) < 0.5:
                return found
            last = found
            self.collect(0.1)
        raise Failure(f"no button {name} to press on {self.scene()} within {timeout} s; there are "
                      + ", ".join(b["path"] for b in self.buttons()))

    def press(self, name, timeout=20):
        """Taps the button whose path ends with `name`; returns it as it was listed."""
        b = self.button(name, timeout)
        self.tap(b["x"], b["y"])
        return b

    def saved(self, name="synced.json"):
        return json.loads(self.tab.evaluate(f"FS.readFile('/save/{name}', {{encoding: 'utf8'}})"))

    def wallet(self):
        return wallet_of(self.saved())

    def swipe(self, x0, y0, x1, y1, steps=6):
        self.touch("touchStart", x0, y0)
        for i in range(1, steps + 1):
            self.collect(0.02)
            self.touch("touchMove", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        self.collect(0.02)
        self.touch("touchEnd", x1, y1)


def ship_x(image, band=(0.62, 0.92)):
    """Where across the picture (0..1) the ship is: the window a ship wide holding the most
    bright pixels in the band of the screen it flies in (stars are single points)."""
    counts = [0] * image.width
    for y in range(int(band[0] * image.height), int(band[1] * image.height)):
        for x in range(image.width):
            if sum(image.pixel(x, y)) > 520:
                counts[x] += 1
    width = max(3, image.width // 9)
    best, at = -1, 0
    for x in range(image.width - width):
        n = sum(counts[x:x + width])
        if n > best:
            best, at = n, x
    return (at + width / 2) / image.width if best >= 10 else None


def wallet_of(saved):
    """The coins in a saved synced.json: each device's ledger is what it added and what it took
    (kept as a negative amount), as a pair or by name."""
    return int(sum(d[0] + d[1] if isinstance(d, list) else d["add"] + d["sub"]
                   for d in saved["currency"]["CoinWallet"]["devices"].values()))


def check(condition, message):
    if not condition:
        raise Failure(message)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    page_dir, native, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):  # only this run's screenshots
        if name.endswith(".png"):
            os.remove(os.path.join(out, name))
    budgets = []

    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        started = time.monotonic()
        run = subprocess.run([native, "--headless", "--fast", "--autoplay", "--seed", str(SEED),
                              "--seconds", str(SECONDS), "--stats", "--data-dir", data],
                             capture_output=True, text=True, env=env, timeout=300)
        native_seconds = time.monotonic() - started
    native_line = next((l for l in run.stdout.splitlines() if l.startswith("autoplay:")), None)
    native_stats = next((l for l in run.stdout.splitlines() if l.startswith("stats:")), "")
    check(native_line, f"the native pilot printed no summary: {run.stdout} {run.stderr}")

    port = free_port()
    serve = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "serve.py")
    server = subprocess.Popen([sys.executable, serve, page_dir, str(port)], stdout=subprocess.PIPE,
                              text=True)
    browser = None
    try:
        check(server.stdout.readline().startswith("serve:"), "the page's server did not start")
        browser = cdp.Browser(["--use-angle=swiftshader", "--ignore-certificate-errors"])
        page = Page(browser, f"http://127.0.0.1:{port}/")

        # 1. The same game as the native program, bit for bit.
        page.size(540, 960, 1, False)
        page.open(f"?autoplay&fast&seed={SEED}&seconds={SECONDS}&stats")
        web_line = page.wait_line(r"^autoplay:", 240)
        web_stats = page.wait_line(r"^stats:", 10)
        page.wait_line(r"the game ended with status 0", 10)
        print("native: " + native_line)
        print("page:   " + web_line)
        check(summary_key(web_line) == summary_key(native_line),
              "the page's pilot differs from the native one")
        budgets.append("native pilot " + native_stats)
        budgets.append("page pilot   " + web_stats)
        page.wait_for("window.orbeliaSavesKept && window.orbeliaSavesKept()", 20,
                      "the pilot's saves reach IndexedDB")
        coins = int(re.search(r"(\d+) coins banked", native_line).group(1)) - int(
            re.search(r"(\d+) coins spent", native_line).group(1))
        level = int(re.search(r"career level (\d+)$", native_line).group(1))

        # 2. At a phone's size, by touch.
        w, h, ratio = PHONE
        page.size(w, h, ratio, True)
        page.open(f"?seed={LEVEL_SEED}")
        page.wait_scene("StartMenu", 60)
        page.collect(2.0)  # the menu's pictures are made on their worker
        menu = page.shot(os.path.join(out, "1-menu.png")).image()
        # 3. What the pilot earned is still there after the reload.
        saved = page.saved()
        balance = wallet_of(saved)
        check(balance == coins and int(saved["values"]["CareerLevel"]["v"]) == level,
              f"after the reload the saves hold {balance} coins and career level "
              f"{saved['values']['CareerLevel']['v']}; the pilot left {coins} and {level}")

        # Turned on its side: the same portrait view between black bars, sharp at the ratio.
        page.size(h, w, ratio, True)
        page.collect(1.0)
        turned = page.shot(os.path.join(out, "1-menu-turned.png")).image()
        pixels = page.tab.evaluate("[canvas.width, canvas.height]")
        check(pixels == [h * ratio, w * ratio], f"turned, the canvas has {pixels} pixels")
        bars = png.brightness(turned, (0.0, 0.0, 0.25, 1.0))
        view = png.brightness(turned, (0.4, 0.0, 0.6, 1.0))
        check(bars < 2 and view > 15, f"turned, no letterbox ({bars:.0f} beside, {view:.0f} in it)")
        page.size(w, h, ratio, True)
        page.collect(1.0)

        # The browser allows sound only after the first gesture: the game opens it then.
        audio = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
        locked = page.tab.evaluate(audio)
        page.tap(w * 0.5, h * 0.783)  # the Career button
        page.collect(1.5)
        unlocked = page.tab.evaluate(audio)
        check(locked == "none" and unlocked == "running",
              f"the sound was {locked} before the first tap and {unlocked} after it")
        career = page.shot(os.path.join(out, "2-career.png")).image()
        opened = png.difference(menu, career, PANEL)
        check(opened > 20, f"a tap on Career changed little on the screen ({opened:.1f})")

        page.tab.evaluate("history.back()")  # as the phone's back gesture
        page.collect(2.0)
        closed = page.shot(os.path.join(out, "3-back.png")).image()
        lit, dimmed, back = (png.brightness(i, CAREER_BUTTON) for i in (menu, career, closed))
        check(dimmed < lit * 0.7, f"the level select did not dim the menu ({dimmed:.0f} of {lit:.0f})")
        check(back > lit * 0.9, f"the back gesture left the level select up ({back:.0f} of {lit:.0f})")
        check(page.scene() == "StartMenu", "the back gesture left the start menu")

        page.tap(w * 0.5, h * 0.783)
        page.collect(1.5)
        page.tap(*level_button(page, w, h))
        page.wait_scene("CareerMode", 20)
        # A first level on this device opens with the help pages, which hold the level until
        # their close button; then the field (from the fixed seed) brings a bar across the left
        # and middle lanes: a swipe right takes the ship clear of it, one left brings it back.
        page.collect(0.8)
        page.shot(os.path.join(out, "4-help.png"))
        page.tap(w * 0.853, h * 0.27)
        page.collect(0.5)
        shots = [page.shot(os.path.join(out, "4-level.png"))]
        page.swipe(w * 0.3, h * 0.6, w * 0.75, h * 0.6)
        page.collect(0.35)
        shots.append(page.shot(os.path.join(out, "5-swiped-right.png")))
        page.collect(2.5)
        page.swipe(w * 0.7, h * 0.6, w * 0.25, h * 0.6)
        page.collect(0.35)
        shots.append(page.shot(os.path.join(out, "6-swiped-left.png")))
        start, right, back = (ship_x(shot.image()) for shot in shots)
        print(f"ship across the screen: {start}, after a swipe right {right}, then left {back}")
        check(None not in (start, right, back), "the ship was not found on the screen")
        check(right > start + 0.15 and back < right - 0.15,
              "the swipes did not move the ship a lane each way")

        # A hidden tab is the app in the background: the game stops, the star field with it;
        # shown again, the level waits behind its pause overlay, as on a phone.
        page.tab.evaluate(VISIBILITY % "true")
        page.collect(0.3)
        paused = page.shot(), page.collect(0.6), page.shot()
        page.tab.evaluate(VISIBILITY % "false")
        page.collect(0.6)
        going = page.shot(os.path.join(out, "7-back-from-background.png"))
        still = png.difference(paused[0].image(), paused[2].image())
        moved = png.difference(paused[2].image(), going.image())
        check(still < 0.5 and moved > 2, f"hiding the tab did not pause the level (hidden "
              f"{still:.1f}, shown again {moved:.1f})")

        whole_game(page, out)

        # Served for the phones on the network: HTTPS with the machine's own certificate (which
        # a phone accepts once, and this browser is told to), still cross-origin isolated.
        with tempfile.TemporaryDirectory() as certs:
            lan_port = free_port()
            lan = subprocess.Popen([sys.executable, serve, page_dir, str(lan_port), "--lan", certs],
                                   stdout=subprocess.PIPE, text=True)
            try:
                said = lan.stdout.readline()
                check(said.startswith("serve: https://"), f"the network server said {said!r}")
                page.open_at(f"https://127.0.0.1:{lan_port}/")
                page.wait_scene("StartMenu", 60)
                check(page.tab.evaluate("isSecureContext && crossOriginIsolated"),
                      "over HTTPS the page is not a cross-origin isolated secure context")
                page.steady_shot(os.path.join(out, "21-https.png"))
            finally:
                lan.terminate()
                lan.wait(10)

        # 4. Offline after the first visit: with the server gone, the kept copy opens and plays.
        check(page.tab.evaluate("navigator.serviceWorker.ready.then(() => true)", 30),
              "no offline worker")
        server.terminate()
        server.wait(10)
        page.open()
        page.wait_scene("StartMenu", 60)
        page.collect(1.0)
        page.shot(os.path.join(out, "8-offline.png"))

        # 5. A browser that keeps no saves (private mode) is told to the player; play goes on.
        page.tab.call("Page.addScriptToEvaluateOnNewDocument", {"source": NO_STORAGE})
        page.open()
        page.wait_line(r"the browser refused to keep the saves", 30)
        page.wait_scene("StartMenu", 30)
        page.collect(1.0)
        page.shot(os.path.join(out, "9-no-storage.png"))

        # 6. The page's download, for the budgets.
        budgets.append(f"native pilot run {native_seconds:.2f} s")
        total = 0
        for name in sorted(os.listdir(page_dir)):
            with open(os.path.join(page_dir, name), "rb") as f:
                total += len(gzip.compress(f.read(), 9))
        budgets.append(f"page download {total / 1e6:.2f} MB gzip -9")
        page.collect(0.5)
        check(not page.problems, "the console has errors or warnings:\n  " + "\n  ".join(page.problems))
    finally:
        if browser:
            browser.close()
        if server.poll() is None:
            server.terminate()
            server.wait(10)
    with open(os.path.join(out, "budgets.txt"), "w") as f:
        f.write("\n".join(budgets) + "\n")
    print("\n".join(budgets))
    print("browser test: passed")
    return 0


def whole_game(page, out):
    """The game's loop by touch alone, at a phone's size: a ranked run played to its end, its
    pay-out claimed into the wallet, a ship bought in the shop with those coins, a setting
    changed on the options page; after a reload the ship is still owned and the setting kept;
    then full screen from the page's button."""
    w, h, ratio = PHONE
    # Kept once a screen's opening fade has passed, where one has just begun.
    shot = lambda name, fading=False: (page.steady_shot if fading else page.shot)(
        os.path.join(out, name))
    # The pilot takes the career on to the ranked run and banks coins, on the fixed clock.
    page.size(540, 960, 1, False)
    mark = len(page.lines)
    page.open(f"?autoplay&fast&seed={SEED}&seconds={PILOT_ON}")
    page.wait_line(r"^autoplay:", 120, mark)
    page.wait_line(r"the game ended with status 0", 10, mark)
    page.wait_for("window.orbeliaSavesKept && window.orbeliaSavesKept()", 20,
                  "the pilot's saves reach IndexedDB")
    career = int(page.saved()["values"]["CareerLevel"]["v"])
    check(career >= RANKED_OPENS, f"the pilot left the career at level {career}, before the "
          "ranked run opens")

    page.size(w, h, ratio, True)
    page.open(f"?seed={RANKED_SEED}")
    page.wait_scene("StartMenu", 60)
    page.press("Canvas/RankedButton")
    page.wait_scene("Game", 20)
    # The help pages open a device's first run and hold it until closed.
    deadline = time.monotonic() + 20
    while not any(b["path"].endswith("PauseButton") for b in page.buttons()):
        if any(b["path"].endswith("HelpPages/QuitButton") for b in page.buttons()):
            quit_help = page.button("HelpPages/QuitButton")
            shot("10-ranked-help.png", fading=True)
            page.tap(quit_help["x"], quit_help["y"])
        check(time.monotonic() < deadline, "the ranked run's pause button never showed")
        page.collect(0.1)
    shot("11-ranked-run.png", fading=True)
    # Left alone in its lane the ship passes close by the first event (coins for the close
    # passes) and meets the next.
    page.wait_scene("GameOver", 90)

    # The pay-out: a free crate when one is offered, then the run's coins claimed.
    claim = None
    deadline = time.monotonic() + 60
    while True:
        listed = {b["path"].rsplit("/", 1)[-1] for b in page.buttons()}
        if "Crate1" in listed:
            page.press("Crate1")
            page.button("ContinueButton")
            shot("12-crate.png")
        elif "ContinueButton" in listed:
            page.press("ContinueButton")
        elif "NoThanks" in listed:
            page.press("NoThanks")
        elif "LaterWon" in listed:
            page.press("LaterWon")
        elif "ClaimButton" in listed and claim is None:
            before = page.wallet()
            button = page.button("ClaimButton")
            shot("13-claim.png", fading=True)
            page.tap(button["x"], button["y"])
            m = re.fullmatch(r"Claim\s+(\d+)", button["text"])
            check(m, f"the claim button reads {button['text']!r}")
            claim = (before, int(m.group(1)))
        elif claim and "PlayButton" in listed:
            break
        check(time.monotonic() < deadline, "the result screen's pay-out did not end; it shows "
              + ", ".join(sorted(listed)))
        page.collect(0.1)
    before, coins = claim
    check(coins > 0, "the ranked run paid no coins to claim")
    page.wait_for(f"(() => {{ {WALLET_JS} return wallet === {before + coins}; }})()", 20,
                  f"the {coins} coins claimed reach the saved wallet ({before} before)")
    shot("14-claimed.png")
    print(f"ranked run: {coins} coins claimed, the wallet {before} -> {before + coins}")

    # The shop: the first ship on sale that the wallet pays for, bought by a tap on its card.
    page.press("Canvas/ShopButton")
    page.wait_scene("Shop", 20)
    page.button("BuyButton")
    wallet = page.wallet()
    on_sale = [(b, int(m.group(1))) for b in page.buttons() if b["path"].endswith("BuyButton")
               for m in [re.search(r"(\d+)$", b["text"])] if m]
    check(on_sale, "the shop's first page has no ship on sale")
    card, price = next(((b, p) for b, p in on_sale if p <= wallet), (None, min(
        p for _, p in on_sale)))
    check(card, f"{wallet} coins buy none of the shop's ships (the cheapest is {price})")
    bought = set(page.saved()["currency"]["CoinWallet"].get("bought", {}))
    page.tap(card["x"], card["y"])
    page.wait_for(f"(() => {{ {WALLET_JS} return wallet === {wallet - price}; }})()", 10,
                  f"buying the ship for {price} takes it from the saved wallet ({wallet})")
    new = set(page.saved()["currency"]["CoinWallet"].get("bought", {})) - bought
    check(len(new) == 1, f"the purchase records {sorted(new)} for one ship bought")
    ship = card["path"].rsplit("/", 2)[-2]
    equipped = lambda: next((b["text"] for b in page.buttons()
                             if b["path"].endswith(ship + "/BuyButton")), "")
    page.wait_for(f"orbeliaButtons().some(b => b.path.endsWith({json.dumps(ship)} + '/BuyButton')"
                  " && /Equipped/.test(b.text))", 10, f"the ship {ship} shows equipped")
    shot("15-bought.png")
    print(f"shop: {ship} bought for {price} ({sorted(new)[0]})")
    # A finger drags the page up and turns it sideways; neither drag, begun on a card, buys it.
    top = page.button(ship + "/BuyButton")["y"]
    page.swipe(w * 0.5, h * 0.75, w * 0.5, h * 0.4)
    page.wait_for(f"!orbeliaButtons().some(b => b.path.endsWith({json.dumps(ship)} + '/BuyButton')"
                  f" && b.y > {top - h * 0.2})", 5, "an upward drag scrolls the shop's page")
    page.swipe(w * 0.8, h * 0.5, w * 0.2, h * 0.5)
    page.wait_for("orbeliaButtons().some(b => b.path.includes('/PrizeShips/'))", 5,
                  "a sideways drag turns the shop's page")
    check(page.wallet() == wallet - price, "a drag in the shop bought something")
    page.button("BuyButton")  # the strip at rest
    shot("15-shop-turned.png")

    # The options page, from the menu's settings: fewer flashes turned on.
    page.press("Header/BackButton")
    page.wait_scene("StartMenu", 20)
    page.press("Canvas/SettingsButton")
    page.press("SettingsPanel/Card/MoreButton")
    flashes = page.button("OptionsPanel/Card/FlashesButton")
    check(flashes["text"] == "Off", f"fewer flashes reads {flashes['text']!r} on a new device")
    page.tap(flashes["x"], flashes["y"])
    page.wait_for("orbeliaButtons().some(b => b.path.endsWith('FlashesButton') && b.text === "
                  "'On')", 10, "fewer flashes turns on")
    shot("16-options.png")

    # A reload: the ship is still owned and equipped, the setting still on.
    page.wait_for("window.orbeliaSavesKept()", 20, "the saves reach IndexedDB")
    page.open(f"?seed={RANKED_SEED}")
    page.wait_scene("StartMenu", 60)
    check(page.saved("settings.json")["values"].get("FewerFlashes", {}).get("value") == 1,
          "after the reload the settings do not hold fewer flashes")
    page.press("Canvas/SettingsButton")
    page.press("SettingsPanel/Card/MoreButton")
    flashes = page.button("OptionsPanel/Card/FlashesButton")
    check(flashes["text"] == "On", f"after the reload fewer flashes reads {flashes['text']!r}")
    shot("17-options-reloaded.png", fading=True)
    page.press("OptionsPanel/Card/CloseButton")
    page.press("SettingsPanel/Card/CloseButton")
    page.press("Canvas/ShopButton")
    page.wait_scene("Shop", 20)
    page.button(ship + "/BuyButton")
    check("Equipped" in equipped(), f"after the reload the ship {ship} reads {equipped()!r}")
    check(page.wallet() == wallet - price, "after the reload the wallet is not what the buy left")
    shot("18-shop-reloaded.png", fading=True)

    # Full screen, from the page's own button on the start menu.
    page.press("Header/BackButton")
    page.wait_scene("StartMenu", 20)
    page.wait_for("!document.getElementById('fullscreen').hidden", 10,
                  "the full-screen button shows on the menu")
    shot("19-fullscreen-button.png", fading=True)
    box = page.tab.evaluate("(() => { const r = document.getElementById('fullscreen')"
                            ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height "
                            "/ 2]; })()")
    page.tap(*box)
    page.wait_for("document.fullscreenElement === document.documentElement", 10,
                  "a tap on the full-screen button makes the page full screen")
    page.wait_for("document.getElementById('fullscreen').hidden", 5,
                  "the full-screen button hides in full screen")
    shot("20-fullscreen.png")
    page.tab.evaluate("document.exitFullscreen().then(() => true)")


def level_button(page, w, h):
    return w * 0.183, h * 0.436  # the first level's button: its field starts sparse


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Failure, cdp.BrowserError) as e:
        print(f"browser test: {e}", file=sys.stderr)
        sys.exit(1)
