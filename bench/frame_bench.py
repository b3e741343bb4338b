#!/usr/bin/python3
"""The window's frame budgets, from the program's own --stats lines, in a real window on a private
Xvfb display (Mesa's renderer where there is no graphics device):
  run     the pilot flying ranked runs and career levels by turns, from a player's data a
          quarter of an hour of play in (ranked open)
  shop    the shop standing open
Budgets: no frame over 16.7 ms after the first second of each showing of a screen; the shop's
median frame at most 1.5 x the run's; the program's peak memory at most 120 MB (up to 1080x2340).
Each screen's line says what its largest frame was made of (the main thread's processor time, the
drawing, the pictures' uploads within it, the present), then the largest frame of any of its
first seconds, where its scene is built and its art arrives: no piece of that work is to take a
frame either, so a first second over 16.7 ms is counted too, on a line of its own.

    frame_bench.py ORBELIA [SECONDS [WxH ...]]
SECONDS of each run (30 unless given), at each size (540x960 and 1080x1920 unless given). The
figures are read, not asserted: a load on the machine moves them. Without Xvfb it says so and
stops."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from web_bench import Xvfb  # noqa: E402

BUDGET_MS = 16.7
SHOP_RATIO = 1.5
LINE = re.compile(r"^stats screen (\w+), shown (\d+), (\d+) frames settled: frame ms p50 ([\d.]+) "
                  r"p99 ([\d.]+) max ([\d.]+) \((.*?)\), main thread cpu ms p50 ([\d.]+).*"
                  r"; first second max ([\d.]+) \((.*)\)$")
PEAK = re.compile(r"^stats: .*peak memory ([\d.]+) MB")
MOST_MB = 120


def screens(native, x, data, args, seconds, size):
    """{screen: (frames, p50, max, what the largest was, main thread cpu p50, first second's
    max, what it was)} of one run, and the run's peak memory in MB."""
    for attempt in range(2):
        with tempfile.TemporaryDirectory() as d:
            shutil.copytree(data, d, dirs_exist_ok=True)
            run = subprocess.run([native, *args, "--stats", "--seed", "5", "--window", size,
                                  "--seconds", str(seconds), "--data-dir", d],
                                 capture_output=True, text=True, env=x.env(),
                                 timeout=seconds + 120)
        # A window that did not open on the private display (seen once, under load) is tried
        # once more.
        if run.returncode == 0 or "no display" not in run.stderr or attempt == 1:
            break
        time.sleep(1)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} at {size} exited with {run.returncode}: "
                           f"{run.stderr.strip()[-400:]}")
    out, peak = {}, None
    for line in run.stdout.splitlines():
        if p := PEAK.match(line):
            peak = float(p.group(1))
        m = LINE.match(line)
        if m:
            out[m.group(1)] = (int(m.group(3)), float(m.group(4)), float(m.group(6)), m.group(7),
                               float(m.group(8)), float(m.group(9)), m.group(10))
    if peak is None:
        raise RuntimeError(f"{' '.join(args)} at {size} printed no peak memory")
    return out, peak


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    native = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) >= 3 else 30.0
    sizes = sys.argv[3:] or ["540x960", "1080x1920"]
    with Xvfb() as x, tempfile.TemporaryDirectory() as data:
        if not x.display:
            print("frame_bench: no Xvfb, so no window to measure")
            return 0
        # A quarter of an hour of the pilot's play, fast and headless: the ranked run is open.
        subprocess.run([native, "--autoplay", "--headless", "--fast", "--seed", "5", "--seconds",
                        "900", "--data-dir", data], capture_output=True, check=True, timeout=300)
        over = first_over = 0
        for size in sizes:
            run, run_peak = screens(native, x, data, ["--autoplay"], seconds, size)
            shop, shop_peak = screens(native, x, data, ["--scene", "Shop"], seconds, size)
            for what, peak in (("run", run_peak), ("shop", shop_peak)):
                big = peak > MOST_MB
                over += big
                print(f"{size} {what}: peak memory {peak:.1f} MB{'  OVER 120 MB' if big else ''}")
            for name, (n, p50, top, worst, cpu, first, fworst) in sorted(run.items()) + sorted(
                    ("Shop (standing)", v) for k, v in shop.items() if k == "Shop"):
                if n > 0:
                    late = top > BUDGET_MS
                    over += late
                    print(f"{size} {name}: {n} frames after each first second, p50 {p50:.2f} ms, "
                          f"max {top:.2f} ms ({worst}), main thread cpu p50 {cpu:.2f} ms"
                          f"{'  OVER 16.7 ms' if late else ''}")
                late = first > BUDGET_MS
                first_over += late
                print(f"{size} {name}: first second max {first:.2f} ms ({fworst})"
                      f"{'  OVER 16.7 ms' if late else ''}")
            flying = [run[k][1] for k in ("Game", "CareerMode") if k in run and run[k][0] > 0]
            if "Shop" in shop and shop["Shop"][0] > 0 and flying:
                ratio = shop["Shop"][1] / max(min(flying), 1e-3)
                print(f"{size} shop median {shop['Shop'][1]:.2f} ms, run median {min(flying):.2f}"
                      f" ms: ratio {ratio:.2f} (budget {SHOP_RATIO}){'  OVER' if ratio > SHOP_RATIO else ''}")
        print(f"frame and memory budgets (16.7 ms after a screen's first second, {MOST_MB} MB): "
              f"{over} over")
        print(f"first seconds over 16.7 ms: {first_over}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (RuntimeError, subprocess.SubprocessError) as e:
        print(f"frame_bench: {e}", file=sys.stderr)
        sys.exit(1)
