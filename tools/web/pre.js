// Runs inside the game's module before anything else: where the game finds
// its data and keeps the player's files, and the page's side of the
// services the game asks for (sleeping, full screen, lasting storage).
// The data itself comes in packages the page loads (page.js).
Module['noInitialRun'] = true;
Module['arguments'] = ['--windowed', '--data', '/data', '--save-dir', '/persist',
                       '--config', '/persist/settings.ini'];
Module['preRun'] = Module['preRun'] || [];

Module['preRun'].push(function () {
  // The progress and settings files, kept in the browser's IndexedDB.
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('mirewade-persist');
  FS.syncfs(true, function (error) {
    if (error) Module['printErr']('cannot read saved files: ' + error);
    removeRunDependency('mirewade-persist');
  });
});

// The game's sleep: a promise that resolves when the time is up. A timer
// set from a timer's callback is held back to 4 ms or more once such calls
// nest, as they do from frame to frame; a hop through a message port first
// sets every timer from a fresh start. Timers count whole milliseconds and
// wake a few tenths of one late, so the one timer is set to the nearest
// millisecond; the rest, if it woke early, is waited out in hops, each of
// which lets the browser work on. (The game asks to be woken at the start
// of a millisecond of its clock, and any time within it will do.)
(function () {
  var channel = new MessageChannel(), hops = [];
  channel.port1.onmessage = function () { hops.shift()(); };
  function hop() {
    return new Promise(function (resolve) {
      hops.push(resolve);
      channel.port2.postMessage(0);
    });
  }
  Module['sleepFor'] = function (ms) {
    var until = performance.now() + ms, timed = false;
    function step() {
      return hop().then(function () {
        var left = until - performance.now();
        if (left <= 0) return undefined;
        if (timed || left < 1) return step();
        timed = true;
        return new Promise(function (resolve) { setTimeout(resolve, Math.round(left)); }).then(step);
      });
    }
    return step();
  };
})();

// Copies /persist to IndexedDB. A save made while a copy is under way is
// copied again once that one ends, so the last save always lands.
(function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    again = false;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) Module['printErr']('cannot keep saved files: ' + error);
      if (again) run();
      else if (Module['onPersisted']) Module['onPersisted']();
    });
  }
  Module['persistFiles'] = function () {
    if (busy) again = true;
    else run();
  };
})();
