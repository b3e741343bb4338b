"""A small client of Chromium's DevTools protocol over python3-websocket, for the page's tests:
starts a headless Chromium of its own (a fresh profile, no network of its own), opens one tab and
sends it commands in real time."""
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket


class BrowserError(Exception):
    pass


def find_chromium():
    for name in (os.environ.get("ORBELIA_CHROMIUM", ""), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise BrowserError("no Chromium found on PATH (install the chromium package or set ORBELIA_CHROMIUM)")


class Browser:
    def __init__(self, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="orbelia-chromium-")
        flags = [
            find_chromium(), "--headless", "--remote-debugging-port=0",
            "--user-data-dir=" + self.profile, "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic",
            "--enable-unsafe-swiftshader",
            "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
            "--disable-backgrounding-occluded-windows", *extra_flags, "about:blank",
        ]
        # Chromium will not start as root with its sandbox; users are never root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(1, "--no-sandbox")
        self.proc = subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if self.proc.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise BrowserError("Chromium did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            port, path = f.read().split()[:2]
        self.port = int(port)
        browser_ws = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=30)
        self._browser = Session(browser_ws)
        target = self._browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.tab = Session(websocket.create_connection(
            f"ws://127.0.0.1:{port}/devtools/page/{target}", timeout=30))

    def close(self):
        try:
            if getattr(self, "_browser", None):
                self._browser.call("Browser.close", {}, timeout=5)
        except Exception:
            pass
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class Session:
    """One DevTools connection: calls wait for their answer; events are kept in order."""

    def __init__(self, ws):
        self.ws = ws
        self.next_id = 0
        self.events = []

    def _read(self, timeout):
        self.ws.settimeout(max(0.01, timeout))
        try:
            return json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None

    def call(self, method, params=None, timeout=60):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            msg = self._read(deadline - time.monotonic())
            if msg is None:
                continue
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise BrowserError(f"{method}: {msg['error'].get('message')}")
                return msg.get("result", {})
            if "method" in msg:
                self.events.append(msg)
        raise BrowserError(f"{method}: no answer in {timeout} s")

    def pump(self, seconds):
        """Reads events for this long (real time: the page runs meanwhile)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            msg = self._read(deadline - time.monotonic())
            if msg and "method" in msg:
                self.events.append(msg)

    def evaluate(self, expression, timeout=60):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": True}, timeout)
        if "exceptionDetails" in r:
            raise BrowserError(f"{expression}: {r['exceptionDetails'].get('text')}")
        return r.get("result", {}).get("value")
