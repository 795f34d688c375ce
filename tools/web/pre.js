// Runs inside the game's module before anything else: where the game finds
// its data and keeps the player's files, and the page's side of the
// services the game asks for (full screen, lasting storage).

// The page fills these in: Module.dataFiles (a promise of the unpacked
// data archive) and Module.setFullScreen.
Module['noInitialRun'] = true;
Module['arguments'] = ['--windowed', '--data', '/data', '--save-dir', '/persist',
                       '--config', '/persist/settings.ini'];
Module['preRun'] = Module['preRun'] || [];

Module['preRun'].push(function () {
  // The data: pictures, sounds, tunes and levels, into memory.
  addRunDependency('mirewade-data');
  Module['dataFiles'].then(function (files) {
    for (var i = 0; i < files.length; i++) {
      var path = '/' + files[i].name;
      var dir = path.substring(0, path.lastIndexOf('/'));
      if (dir) FS.mkdirTree(dir);
      FS.writeFile(path, files[i].bytes, { canOwn: true });
    }
    removeRunDependency('mirewade-data');
  }, function (error) {
    Module['printErr']('cannot load the game data: ' + error);
  });

  // The progress and settings files, kept in the browser's IndexedDB.
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('mirewade-persist');
  FS.syncfs(true, function (error) {
    if (error) Module['printErr']('cannot read saved files: ' + error);
    removeRunDependency('mirewade-persist');
  });
});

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
