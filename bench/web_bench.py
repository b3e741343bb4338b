#!/usr/bin/python3
"""The page's budgets, each against the native program measured in the same run:
  download    all files of the page, gzip -9 (budget 8 MB)
  start       from the start of the program (native) or of the navigation to the page, on its
              second visit (the browser's caches filled, as when a player comes back), to the
              first start-menu frame (budget: page at most 3 x native). The native reference
              is the program opening its window on a private Xvfb display, as a player's start
              does: like the page, it then makes a GL context and draws through it. The same
              program headless (SDL's software renderer into memory, no window, no GL) is
              reported beside it, as the ratio against the quickest start there is.
  frame       the pilot flying in real time at 390 x 844: the native program in a window on a
              private Xvfb display, the page in headless Chromium; the median of the game's own
              frame times (its --stats line) and of the page's animation-frame intervals
              (budget: page median at most 2 x native, no frame over 16.7 ms after the first
              seconds)
  memory      the pilot on the fixed clock for MEMORY_SECONDS of game time in the page: the
              heap in use, sampled each animation frame, stays flat (the least in use over the
              last third of the run at most 10 % + 1 MiB over the least over the first third,
              the first tenth left out; judged on runs of an hour or more), and the most the
              heap held stays within half of the module's fixed memory

    web_bench.py PAGE_FOLDER NATIVE_ORBELIA [SECONDS [RATIO [MEMORY_SECONDS]]]
SECONDS of flight (20 unless given), at the page's pixel RATIO (1 unless given; a phone's is 3),
MEMORY_SECONDS of game time (3600 unless given). Exits 1 when the memory's budget is not met:
it plays on the game's clock, where the speed budgets depend on the machine's load and are
reported."""
import gzip
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
import cdp  # noqa: E402

SIZE = (390, 844)
SETTLE = 3.0  # the first seconds, while the art is made
FLAT_OVER = 3600  # game seconds: the memory's budget is flat over an hour


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def stats_p50(line):
    m = re.search(r"frame ms p50 ([\d.]+) p90 ([\d.]+) p99 ([\d.]+) max ([\d.]+)", line or "")
    return tuple(float(x) for x in m.groups()) if m else None


class Xvfb:
    """A private X display, for the native program's real window."""

    def __init__(self):
        self.proc = None
        self.display = None

    def __enter__(self):
        if shutil.which("Xvfb"):
            r, w = os.pipe()
            self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0",
                                          "1280x1024x24", "-nolisten", "tcp"], pass_fds=(w,),
                                         stderr=subprocess.DEVNULL)
            os.close(w)
            self.display = ":" + os.read(r, 32).decode().strip()
            os.close(r)
        return self

    def __exit__(self, *exc):
        if self.proc:
            self.proc.terminate()
            self.proc.wait(10)

    def env(self):
        return dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")


def native_start(native, x):
    """Seconds from starting the program to the end of its first start-menu frame, in a window
    (headless without a display); the best of three. The player's start opens a window."""
    best = None
    for _ in range(3):
        with tempfile.TemporaryDirectory() as data:
            args = [native, "--scene", "StartMenu", "--seconds", "0.016", "--data-dir", data,
                    "--window", f"{SIZE[0]}x{SIZE[1]}"]
            if not x.display:
                args.append("--headless")
            t = time.monotonic()
            subprocess.run(args, capture_output=True, check=True, timeout=60,
                           env=x.env() if x.display else None)
            best = min(best or 1e9, time.monotonic() - t)
    return best


def native_frames(native, x, seconds):
    """The --stats line of the pilot in a real window, or None without a display."""
    if not x.display:
        return None
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([native, "--autoplay", "--seed", "5", "--window",
                              f"{SIZE[0]}x{SIZE[1]}", "--seconds", str(seconds + SETTLE),
                              "--stats", "--data-dir", data], capture_output=True, text=True,
                             env=x.env(), timeout=seconds + 120)
    return next((l for l in run.stdout.splitlines() if l.startswith("stats:")), None)


# The heap each animation frame while the pilot plays on the fixed clock, until the game ends.
HEAP = """new Promise((done) => {
  const out = [];
  const ended = Module.onGameEnded;
  Module.onGameEnded = (status) => { ended(status); done({samples: out, last: orbeliaHeap()}); };
  const step = () => {
    const h = orbeliaHeap();
    if (h) out.push(h.used);
    requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
})"""


def memory(tab, base, seconds):
    """(line, met) of the heap over a run of the pilot on the fixed clock."""
    tab.call("Page.navigate", {"url": base + f"?autoplay&fast&seed=5&seconds={seconds:g}"})
    deadline = time.monotonic() + 30
    while not tab.evaluate("!!(window.Module && Module.calledRun)"):
        if time.monotonic() > deadline:
            raise cdp.BrowserError("the pilot never started")
        tab.pump(0.01)
    run = tab.evaluate(HEAP, timeout=seconds + 120)
    used, last = run["samples"], run["last"]
    mib = 1 << 20
    warm = len(used) // 10
    third = max(1, (len(used) - warm) // 3)
    if len(used) - warm < 3:
        return f"memory: only {len(used)} samples of the heap", False
    # The least in use over each part: what the heap comes back to between the pictures and
    # tunes in the making, which a leak raises.
    first = min(used[warm:warm + third]) / mib
    end = min(used[-third:]) / mib
    peak, size = last["peak"] / mib, last["size"] / mib
    # The art and sound caches fill over the first half hour (the career's new levels and
    # tunes): a shorter run shows them filling, not a leak.
    judged = seconds >= FLAT_OVER
    flat = end <= first * 1.10 + 1
    within = peak <= size / 2
    verdict = ("flat" if flat else "GROWING") if judged else "too short a run to judge"
    return (f"memory: {seconds:g} game s on the fixed clock, {len(used)} samples: heap in use "
            f"at least {first:.1f} MiB in the first third, {end:.1f} MiB in the last"
            f" ({verdict}); the most held {peak:.1f} MiB of the fixed {size:.0f} MiB "
            f"({'within half' if within else 'OVER HALF'})"), (flat or not judged) and within


# Animation-frame intervals, in ms, after the first seconds.
INTERVALS = """new Promise((done) => {
  const out = []; let last = 0; const t0 = performance.now();
  const step = (t) => {
    if (t - t0 > %d) { done(out); return; }
    if (last && t - t0 > %d) out.push(t - last);
    last = t; requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
})"""


def main():
    if len(sys.argv) not in (3, 4, 5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    page_dir, native = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) >= 4 else 20.0
    ratio = float(sys.argv[4]) if len(sys.argv) >= 5 else 1.0
    memory_seconds = float(sys.argv[5]) if len(sys.argv) == 6 else 3600.0
    lines = []

    total = 0
    for name in sorted(os.listdir(page_dir)):
        with open(os.path.join(page_dir, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    lines.append(f"download: {total / 1e6:.2f} MB gzip -9 (budget 8 MB)")

    with Xvfb() as x:
        start_native = native_start(native, x)
        start_headless = native_start(native, Xvfb())  # never entered: no display
        native_stats = native_frames(native, x, seconds)
        native_kind = "in a window" if x.display else "headless"

    port = free_port()
    server = subprocess.Popen([sys.executable, os.path.join(here, "..", "web", "serve.py"),
                               page_dir, str(port)], stdout=subprocess.PIPE, text=True)
    browser = None
    try:
        server.stdout.readline()
        browser = cdp.Browser(["--use-angle=swiftshader"])
        tab = browser.tab
        for domain in ("Runtime", "Page"):
            tab.call(domain + ".enable")
        tab.call("Emulation.setDeviceMetricsOverride",
                 {"width": SIZE[0], "height": SIZE[1], "deviceScaleFactor": ratio, "mobile": True})
        base = f"http://127.0.0.1:{port}/index.html"
        # The first visit fills the browser's caches, as a player's first visit does; a start is
        # timed on the second. Each comes from a blank tab, as a player opens the page: the
        # page before it is not torn down on this one's clock.
        for _ in range(2):
            tab.call("Page.navigate", {"url": "about:blank"})
            tab.pump(0.2)
            tab.call("Page.navigate", {"url": base + "?scene=StartMenu"})
            deadline = time.monotonic() + 60
            while tab.evaluate("document.body?.dataset.scene || ''") != "StartMenu":
                if time.monotonic() > deadline:
                    raise cdp.BrowserError("the start menu never showed")
                tab.pump(0.02)
            start_page = tab.evaluate("window.orbeliaShown[0][1]") / 1000.0
        start_ratio = start_page / start_native
        lines.append(f"start: page {start_page * 1000:.0f} ms, native ({native_kind}) "
                     f"{start_native * 1000:.0f} ms, ratio {start_ratio:.2f} (budget 3);"
                     f" native headless {start_headless * 1000:.0f} ms, ratio "
                     f"{start_page / start_headless:.2f}")

        line, met = memory(tab, base, memory_seconds)
        lines.append(line)

        tab.call("Page.navigate", {"url": base + f"?autoplay&seed=5&seconds={seconds + SETTLE}&stats"})
        intervals = tab.evaluate(INTERVALS % ((seconds + SETTLE) * 1000 - 200, SETTLE * 1000),
                                 timeout=seconds + 120)
        deadline = time.monotonic() + 60
        web_stats = None
        while web_stats is None and time.monotonic() < deadline:
            tab.pump(0.2)
            for e in tab.events:
                if e["method"] == "Runtime.consoleAPICalled":
                    text = str(e["params"]["args"][0].get("value", ""))
                    if text.startswith("stats:"):
                        web_stats = text
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait(10)

    page = stats_p50(web_stats)
    lines.append(f"page pilot at pixel ratio {ratio:g} " + (web_stats or "printed no stats"))
    lines.append("native pilot " + (native_stats or "not run (no Xvfb)"))
    if intervals:
        med = statistics.median(intervals)
        over = sum(1 for i in intervals if i > 16.7 * 1.5)
        lines.append(f"page animation frames: {len(intervals)}, median {med:.1f} ms, max "
                     f"{max(intervals):.1f} ms, {over} longer than 1.5 frames")
    nat = stats_p50(native_stats)
    if page and nat:
        lines.append(f"frame: page p50 {page[0]:.2f} ms, native p50 {nat[0]:.2f} ms, ratio "
                     f"{page[0] / max(nat[0], 1e-3):.2f} (budget 2); page max {page[3]:.1f} ms")
    lines.append(f"machine load (1 min) {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    print("\n".join(lines))
    return 0 if met else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except cdp.BrowserError as e:
        print(f"web_bench: {e}", file=sys.stderr)
        sys.exit(1)
