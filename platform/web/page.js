// The page's side of the game, run inside the game's module before it starts:
// the one-tab lock, where files live (content packed in, saves on IndexedDB),
// what the browser says about the player's region, and when the saves are
// copied to the browser's storage.
// Only the page itself: the game's worker threads load this file too.
if (typeof window === 'object') (function () {
  var DATA = '/data';
  var params = new URLSearchParams(location.search);
  var local = /^(127\.\d+\.\d+\.\d+|localhost|\[::1\])$/.test(location.hostname);

  Module.arguments = ['--data-dir', DATA];
  // Scripted input drives taps and purchases: only a page served from this
  // computer (tests, development) takes it from its address.
  var script = params.get('script');
  if (script !== null && local) {
    Module.arguments.push('--script', '/tmp/page.script');
    var seed = params.get('seed');
    if (seed !== null && /^\d+$/.test(seed)) Module.arguments.push('--seed', seed);
  }

  function say(text) {
    if (Module.laneloopSay) Module.laneloopSay(text);
    console.log('laneloop: ' + text);
  }

  var flush = { enabled: false, busy: false, again: false, stamp: '' };

  // Every file under the data folder with its time and size: a change is a save to copy.
  function dataStamp() {
    var parts = [];
    (function walk(path) {
      FS.readdir(path).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var full = path + '/' + name;
        var st = FS.stat(full);
        if (FS.isDir(st.mode)) walk(full);
        else parts.push(full + ':' + st.mtime.getTime() + ':' + st.size);
      });
    })(DATA);
    return parts.join('|');
  }

  // Copies the data folder to IndexedDB when it changed; one copy at a time,
  // the latest change always copied last.
  function flushData() {
    if (!flush.enabled) return;
    if (flush.busy) { flush.again = true; return; }
    var stamp = dataStamp();
    if (stamp === flush.stamp) return;
    flush.busy = true;
    FS.syncfs(false, function (err) {
      flush.busy = false;
      if (err) console.error('laneloop: the saves could not be stored in the browser: ' + err);
      else flush.stamp = stamp;
      if (flush.again) { flush.again = false; flushData(); }
    });
  }
  Module.laneloopFlush = flushData;
  if (local) {
    // For tests on this computer: read what a script wrote, and whether every save is stored.
    Module.laneloopReadFile = function (path) { return FS.readFile(path, { encoding: 'utf8' }); };
    Module.laneloopReadBase64 = function (path) {
      var bytes = FS.readFile(path), text = '';
      for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
      return btoa(text);
    };
    Module.laneloopStored = function () { return flush.enabled && !flush.busy && dataStamp() === flush.stamp; };
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // One tab at a time, as one game per data folder on a desktop: a second
    // tab would write the same saves with nobody coordinating them.
    if (navigator.locks && navigator.locks.request) {
      addRunDependency('laneloop-lock');
      var tries = 0;
      (function claim() {
        navigator.locks.request('laneloop-data', { ifAvailable: true }, function (lock) {
          if (!lock) {
            // A reloaded page's previous self may still be letting go: ask again for a moment.
            if (++tries < 10) { setTimeout(claim, 200); return undefined; }
            say('Laneloop is already open in another tab. Close this one, or that one and reload.');
            return undefined;  // never started
          }
          removeRunDependency('laneloop-lock');
          return new Promise(function () {});  // held as long as the page lives
        });
      })();
    } else {
      console.warn('laneloop: this browser cannot lock the game to one tab');
    }

    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('laneloop-data');
    FS.syncfs(true, function (err) {
      if (err) {
        // Never write over saves that could not be read: this run keeps nothing.
        say('Your saved progress could not be read from this browser; this game will not be kept.');
        console.error('laneloop: cannot read the saved data: ' + err);
      } else {
        flush.enabled = true;
        flush.stamp = dataStamp();
      }
      removeRunDependency('laneloop-data');
    });

    ENV.LANELOOP_CONTENT_DIR = '/content';
    ENV.LANELOOP_CACHE_DIR = '/tmp/cache';
    // The region for the country rules: the browser's time zone and language.
    try {
      var zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
      if (zone && /^[A-Za-z_]+(\/[A-Za-z0-9_+-]+)*$/.test(zone)) ENV.TZ = zone;
    } catch (e) { /* no time zone: the language alone decides */ }
    var language = (navigator.language || 'en').match(/^([a-zA-Z]{2,3})(?:-([a-zA-Z]{2}))?/);
    if (language) {
      ENV.LANG = language[1].toLowerCase() + (language[2] ? '_' + language[2].toUpperCase() : '') + '.UTF-8';
    }
    if (script !== null && local) FS.writeFile('/tmp/page.script', script);
  });

  setInterval(flushData, 250);  // soon after every save
  document.addEventListener('visibilitychange', function () {
    var hidden = document.visibilityState === 'hidden';
    // The game's pause saves at once; then the copy, before the tab may be closed.
    if (Module.calledRun && Module._laneloop_page_hidden) Module._laneloop_page_hidden(hidden ? 1 : 0);
    if (hidden) flushData();
  });
  window.addEventListener('pagehide', flushData);

  // The browser's back gesture is the game's back: keep one entry to come back to.
  history.pushState({ laneloop: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ laneloop: true }, '');
    if (Module.calledRun && Module._laneloop_back) Module._laneloop_back();
  });

  // Browsers start sound only after the player touched the page.
  function startAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, startAudio, { capture: true, passive: true });
  });
})();
