// The page around the game: its options from the address, the canvas, the loading bar, saves
// kept in IndexedDB, the back gesture, the tab going away, the audio the browser unlocks on the
// first gesture, and full screen on request.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const statusLine = document.getElementById('status');
  const fill = document.getElementById('fill');
  const fullscreen = document.getElementById('fullscreen');
  const SAVES = '/save';

  // index.html?autoplay&fast&seed=5&seconds=120 is `orbelia --autoplay --fast --seed 5
  // --seconds 120`. Only the options that make sense in a page are taken.
  const flags = ['autoplay', 'fast', 'check', 'stats'];
  const values = ['seed', 'seconds', 'scene', 'level', 'window', 'ads'];
  const args = ['--data-dir', SAVES];
  const query = new URLSearchParams(location.search);
  for (const [key, value] of query) {
    if (flags.includes(key)) args.push('--' + key);
    else if (values.includes(key)) args.push('--' + key, value);
    else console.log('orbelia: the page has no option "' + key + '"; it is left out');
  }
  // A fixed clock plays on a fixed canvas, as the headless program's window: the same game.
  const fixed = query.has('fast');
  if (fixed) {
    const [w, h] = (query.get('window') || '540x960').split('x').map(Number);
    if (w > 0 && h > 0) {
      const r = window.devicePixelRatio || 1;
      Object.assign(canvas.style, { width: w / r + 'px', height: h / r + 'px',
        left: 'calc(50% - ' + w / r / 2 + 'px)', top: 'calc(50% - ' + h / r / 2 + 'px)' });
    }
  }

  let storageKept = true;
  let syncing = false, again = false;
  let stamps = '';
  // The modification times of every saved file, to tell when something was written.
  function savedStamps() {
    const out = [];
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const st = FS.stat(path);
        if (FS.isDir(st.mode)) walk(path);
        else out.push(path + ':' + st.mtime.getTime() + ':' + st.size);
      }
    };
    walk(SAVES);
    return out.join('|');
  }
  function refused(why) {
    if (!storageKept) return;
    storageKept = false;
    console.log('orbelia: the browser does not keep the saves: ' + why);
    if (Module.calledRun) Module._orbelia_web_storage(0);
  }
  // Writes what changed to IndexedDB, one store at a time.
  function store() {
    if (!storageKept || !Module.calledRun) return;
    if (syncing) { again = true; return; }
    let now;
    try { now = savedStamps(); } catch (e) { return; }
    if (now === stamps) return;
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) { refused(String(err)); return; }
      stamps = now;
      if (again) { again = false; store(); }
    });
  }

  // The game's heap in bytes, in use and held from the module's memory of `size` bytes (for the
  // page's benchmarks and devtools); null before the game runs.
  window.orbeliaHeap = () => Module.calledRun ? {
    used: Module._orbelia_web_heap(0), held: Module._orbelia_web_heap(1),
    peak: Module._orbelia_web_heap(2), size: Module.HEAP8.length,
  } : null;

  // True once everything written so far is in IndexedDB (for the page's tests and devtools).
  window.orbeliaSavesKept = () => {
    try { return storageKept && !syncing && savedStamps() === stamps; } catch (e) { return false; }
  };

  // The buttons a finger could press now, centres and sizes in the page's CSS pixels (for the
  // page's tests and devtools): [{path, text, x, y, w, h}].
  window.orbeliaButtons = () => {
    if (!Module.calledRun) return [];
    const box = canvas.getBoundingClientRect();
    const sx = box.width / canvas.width, sy = box.height / canvas.height;
    return JSON.parse(Module.ccall('orbelia_web_buttons', 'string')).map((b) => ({
      path: b.path, text: b.text, x: box.left + (b.x + b.w / 2) * sx,
      y: box.top + (b.y + b.h / 2) * sy, w: b.w * sx, h: b.h * sy,
    }));
  };

  // Full screen is the player's to ask for (browsers allow it only from a gesture), from a
  // button shown on the start menu while the page is not full screen and the browser can make
  // it so; a phone then keeps to portrait where it can. A refusal changes nothing.
  let scene = '';
  function showFullscreenButton() {
    fullscreen.hidden = !(document.fullscreenEnabled && !document.fullscreenElement &&
      scene === 'StartMenu');
  }
  fullscreen.addEventListener('click', () => {
    const root = document.documentElement;
    if (!root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('portrait') : null)
      .catch(() => {})
      .finally(() => canvas.focus());
  });
  document.addEventListener('fullscreenchange', showFullscreenButton);

  function setProgress(text, part) {
    statusLine.textContent = text;
    if (part !== undefined) fill.style.width = Math.round(100 * Math.min(1, part)) + '%';
  }
  // The game opens its sound at the first gesture (a context made before it would be refused);
  // a context the browser suspended later is resumed by the next one.
  let audioAllowed = false;
  function audioUnlock() {
    if (!Module.calledRun) return;
    if (!audioAllowed) {
      audioAllowed = true;
      Module._orbelia_web_audio();
    }
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) setProgress('Loading Orbelia', 0.2 + 0.6 * Number(m[1]) / Number(m[2]));
    },
    preRun: [() => {
      ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = '#canvas';
      FS.mkdir(SAVES);
      try {
        FS.mount(IDBFS, {}, SAVES);
      } catch (e) {
        refused(String(e));
        return;
      }
      addRunDependency('saves');
      FS.syncfs(true, (err) => {
        if (err) refused(String(err));
        else try { stamps = savedStamps(); } catch (e) {}
        removeRunDependency('saves');
      });
    }],
    onRuntimeInitialized: () => setProgress('Making the art', 0.9),
    postRun: [() => {
      loading.style.display = 'none';
      if (!storageKept) Module._orbelia_web_storage(0);
      setInterval(store, 500);
    }],
    onScene: (name) => { scene = name; showFullscreenButton(); },
    onGameEnded: (status) => { store(); console.log('orbelia: the game ended with status ' + status); },
    onAbort: (what) => {
      loading.style.display = '';
      loading.className = 'failed';
      setProgress('Orbelia stopped: ' + what);
    },
  };
  setProgress('Loading Orbelia', 0.05);

  // The back gesture and the back button come back to this page as the game's back key.
  history.replaceState({ orbelia: 'base' }, '');
  history.pushState({ orbelia: 'game' }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ orbelia: 'game' }, '');
    if (Module.calledRun) Module._orbelia_web_back();
  });
  // A hidden tab or a locked phone is the app going to the background.
  document.addEventListener('visibilitychange', () => {
    if (!Module.calledRun) return;
    Module._orbelia_web_background(document.hidden ? 1 : 0);
    if (document.hidden) store();
  });
  window.addEventListener('pagehide', store);
  for (const type of ['pointerup', 'touchend', 'keydown', 'mousedown'])
    window.addEventListener(type, audioUnlock, { capture: true });
  if (!self.crossOriginIsolated) {
    setProgress('Orbelia needs a page served cross-origin isolated (scripts/web --serve)');
    loading.className = 'failed';
  }
  if ('serviceWorker' in navigator && self.isSecureContext)
    navigator.serviceWorker.register('sw.js').catch((e) => console.log('orbelia: no offline copy: ' + e));
})();
