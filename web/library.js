// What the game calls in the page: links, sharing, the network, the screen shown, and the end of
// a run of the program.
mergeInto(LibraryManager.library, {
  orbelia_js_ended: function (status) {
    if (Module.onGameEnded) Module.onGameEnded(status);
  },
  orbelia_js_open: function (url) {
    // With noopener the browser returns null even when the tab opened.
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
  },
  orbelia_js_scene: function (name) {
    var shown = UTF8ToString(name);
    document.body.dataset.scene = shown;
    // When each screen first showed, in ms from the page's start: the start-up budget's clock.
    (window.orbeliaShown = window.orbeliaShown || []).push([shown, performance.now()]);
    if (Module.onScene) Module.onScene(shown);
  },
  // 1 once every thread started so far runs: its worker has loaded the module. Until then a
  // wait on a thread from the main thread would never end, as the worker's start needs it.
  orbelia_js_threads_ready: function () {
    return PThread.runningWorkers.every(function (w) { return w.loaded; }) ? 1 : 0;
  },
  orbelia_js_online: function () {
    return navigator.onLine ? 1 : 0;
  },
  // Bit 1: the share sheet opened with the picture; bit 2: the text was handed to the clipboard
  // (a refusal would come later, unseen).
  orbelia_js_share: function (subject, text, file) {
    var s = UTF8ToString(subject), t = UTF8ToString(text), f = UTF8ToString(file);
    var how = 0;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(t).catch(function () {});
      how |= 2;
    }
    var data = { title: s, text: t };
    try {
      if (f) {
        var bytes = FS.readFile(f);
        var picture = new File([bytes], f.substring(f.lastIndexOf('/') + 1), { type: 'image/png' });
        if (navigator.canShare && navigator.canShare({ files: [picture] })) data.files = [picture];
      }
    } catch (e) {
      // No picture: the text alone.
    }
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
      navigator.share(data).catch(function () {});  // a cancelled sheet changes nothing
      if (data.files) how |= 1;
    }
    return how;
  },
});
