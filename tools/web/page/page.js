// The page around the game: loads what the title needs with a progress
// bar, waits for a click or a key (browsers only let a page make sound after
// one), then fetches the rest of the data while the title shows; keeps the
// canvas the largest 4:3 box that fits, and provides full screen. Worlds
// leave as downloads and come in through a file picker or a drop on the game.
'use strict';

(function () {
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('canvas');
  var overlay = document.getElementById('overlay');
  var bar = document.querySelector('#bar div');
  var statusLine = document.getElementById('status');
  var state = 'loading';  // loading, ready, running, ended, failed
  var dataShare = 0, runtimeReady = false, titleDataReady = false;

  function showProgress() {
    // The title's data is most of the first download; the code's share is the rest.
    var done = dataShare * 0.6 + (runtimeReady ? 0.4 : 0);
    bar.style.width = Math.round(done * 100) + '%';
  }

  function setStatus(text, kind) {
    statusLine.textContent = text;
    overlay.className = kind || '';
  }

  function fail(text) {
    state = 'failed';
    overlay.classList.remove('hidden');
    setStatus(text, 'failed');
  }

  // A file's bytes, reporting the share received as it comes.
  function fetchBytes(url, onShare) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      var total = Number(response.headers.get('Content-Length')) || 0;
      if (!onShare || !response.body) return response.arrayBuffer().then(function (b) { return new Uint8Array(b); });
      var reader = response.body.getReader();
      var chunks = [], received = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return;
          chunks.push(step.value);
          received += step.value.length;
          if (total > 0) onShare(Math.min(1, received / total));
          return pump();
        });
      }
      return pump().then(function () {
        var bytes = new Uint8Array(received), at = 0;
        chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
        return bytes;
      });
    });
  }

  // The packages (tools/web/pack-data.sh) are gzip-compressed; a host that
  // already took that layer off (Content-Encoding) hands over the package.
  function inflate(bytes) {
    if (bytes[0] !== 0x1f || bytes[1] !== 0x8b) return Promise.resolve(bytes.buffer);
    var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  // One package made by Emscripten's file packager: its data, then its
  // loader script, which finds the data through getPreloadedPackage and
  // writes the files into /data (at once, or before the game's runtime
  // starts if it has not yet).
  var fetchedPackages = {};
  function loadPackage(name, onShare) {
    return fetchBytes(name + '.data.gz', onShare).then(inflate).then(function (buffer) {
      fetchedPackages[name + '.data'] = buffer;
      return new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = name + '-data.js';
        script.onload = resolve;
        script.onerror = function () { reject(new Error(script.src + ' did not load')); };
        document.body.appendChild(script);
      });
    });
  }

  function becomeReady() {
    if (state !== 'loading' || !runtimeReady || !titleDataReady) return;
    state = 'ready';
    setStatus('Click or press a key to play', 'ready');
  }

  // After the title shows: the other pictures, then every other tune, one
  // at a time; a tune the game asks for goes first. The game waits for a
  // picture still on its way, and starts a tune when it lands.
  var tunes = [], wanted = {}, tunesFree = false, tuneBusy = false;
  var restAsked = false, picturesIn = false, kept = false, tunesListed = false;
  var fetchedEarly = [];  // tunes the game asked for before the worker took over
  function pumpTunes() {
    Module.dataComplete = picturesIn && tunesListed && tunes.length === 0 && !tuneBusy;
    if (tuneBusy || tunes.length === 0) return;
    var at = tunes.findIndex(function (t) { return wanted[t]; });
    if (at < 0 && !tunesFree) return;
    var tune = tunes.splice(Math.max(at, 0), 1)[0];
    tuneBusy = true;
    fetchBytes('tunes/' + tune.substring(tune.lastIndexOf('/') + 1)).then(function (bytes) {
      Module.FS.writeFile('/data/' + tune, bytes, { canOwn: true });
      Module.dataArrivals = (Module.dataArrivals | 0) + 1;
      if (!kept) fetchedEarly.push(tune);
    }).catch(function (error) {
      console.warn('cannot load the tune ' + tune + ': ' + error.message);
    }).then(function () {
      tuneBusy = false;
      pumpTunes();
    });
  }
  function loadTheRest() {
    fetch('data.json').then(function (r) { return r.json(); }).then(function (index) {
      tunes = index.tunes.slice();
    }).catch(function (error) {
      console.warn('cannot read data.json: ' + error.message);
    }).then(function () {
      tunesListed = true;
      pumpTunes();
    });
    loadPackage('rest').catch(function (error) {
      console.warn('cannot load the game data: ' + error.message);
    }).then(function () {
      Module.dataPending = false;
      Module.dataArrivals = (Module.dataArrivals | 0) + 1;
      picturesIn = true;
      freeTunes();
    });
    keepOffline();
  }
  // The tunes not asked for wait for the pictures, and for the service
  // worker to take the page over, so that they are kept as they come.
  function freeTunes() {
    tunesFree = picturesIn && kept;
    pumpTunes();
  }
  function keepOffline() {
    // A tune fetched before the worker took over went past it: ask again
    // through it (the browser's cache answers) so that it is kept too.
    function done() {
      if (kept) return;
      kept = true;
      fetchedEarly.splice(0).forEach(function (tune) {
        fetch('tunes/' + tune.substring(tune.lastIndexOf('/') + 1)).catch(function () {});
      });
      freeTunes();
    }
    if (!('serviceWorker' in navigator)) { done(); return; }
    if (navigator.serviceWorker.controller) done();
    else navigator.serviceWorker.addEventListener('controllerchange', done);
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('no offline copy: ' + error.message);
      done();
    });
  }

  // The canvas keeps its 640 x 480 pixels; only its shown size changes:
  // whole multiples while they fit, else the largest 4:3 box.
  function layout() {
    // Out of full screen the stage grows with the canvas: measure the window.
    var full = !!document.fullscreenElement;
    var header = document.querySelector('header');
    var w = stage.clientWidth;
    var h = full ? stage.clientHeight : Math.max(480, window.innerHeight - header.offsetHeight - 8);
    var scale = Math.min(w / 640, h / 480);
    var ratio = window.devicePixelRatio || 1;
    if (scale >= 1 && !full) scale = Math.floor(scale * ratio) / ratio;
    canvas.style.setProperty('width', Math.floor(640 * scale) + 'px', 'important');
    canvas.style.setProperty('height', Math.floor(480 * scale) + 'px', 'important');
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', function () {
    document.body.classList.toggle('full', !!document.fullscreenElement);
    layout();
  });

  // The game asks for full screen from its display switch (Tab, F11, the
  // title's third item), which it does right after the key press.
  var gameFull = false;
  function setFullScreen(on) {
    gameFull = on;
    if (on && !document.fullscreenElement && stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    }
  }
  // The page's button and the browser's own way out of full screen (Escape)
  // go through the game's F11, so the game always knows which it is in.
  function pressToggleKey() {
    ['keydown', 'keyup'].forEach(function (type) {
      window.dispatchEvent(new KeyboardEvent(type, { code: 'F11', key: 'F11', bubbles: true }));
    });
  }
  document.getElementById('fullscreen').addEventListener('click', function () {
    if (state === 'running') pressToggleKey();
    else setFullScreen(!document.fullscreenElement);
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement && gameFull && state === 'running') {
      gameFull = false;
      pressToggleKey();
    }
  });

  // The key that starts the game is the page's, not the game's: neither it
  // nor its repeats nor its release reach the game.
  var startKey = null;
  function start() {
    if (state !== 'ready') return;
    state = 'running';
    overlay.classList.add('hidden');
    canvas.focus();
    window.mirewadeStartedAt = performance.now();
    if (audioContext) audioContext.resume();
    // Inside the click or key press: the game opens its audio now, so the
    // browser lets it play. It returns at its first sleep.
    Module.callMain(Module.arguments);
  }
  overlay.addEventListener('click', start);
  window.addEventListener('keydown', function (event) {
    if (state === 'ready' && !event.repeat) {
      event.preventDefault();
      event.stopImmediatePropagation();
      startKey = event.code;
      start();
      return;
    }
    if (startKey !== null && event.code === startKey) {
      event.preventDefault();
      event.stopImmediatePropagation();
      return;
    }
    // Keys the game uses must not scroll the page or move the focus.
    if (state === 'running' && /^(Arrow|Tab$|Space$|Enter$|F1$|Backspace$|Page)/.test(event.code)) {
      event.preventDefault();
    }
  }, true);
  window.addEventListener('keyup', function (event) {
    if (startKey === null || event.code !== startKey) return;
    startKey = null;
    event.stopImmediatePropagation();
  }, true);
  // The wheel scrolls the page unless the game reads it (the editor does):
  // the game's own handler would hold the page still.
  stage.addEventListener('wheel', function (event) {
    if (!Module.wheelInUse) event.stopImmediatePropagation();
  }, { capture: true, passive: true });

  // Files for the game: one the player picks (the game opens the picker
  // from its worlds page, right after a key press, as browsers require) or
  // drops on the game goes into /picked, and the game takes its path from
  // Module.filesIn as a dropped file's. Only the first fileLimit + 1 bytes
  // are read, so the game still refuses one too big, saying so.
  var fileLimit = 0, picker = null;
  function takeFile(file) {
    if (!file || fileLimit <= 0 || state !== 'running') return;
    var name = file.name.replace(/[\x00-\x1f\x7f\/\\]/g, '_').slice(-120);
    if (name === '' || name === '.' || name === '..') name = 'picked.txt';
    file.slice(0, fileLimit + 1).arrayBuffer().then(function (buffer) {
      var FS = Module.FS;
      if (!FS.analyzePath('/picked').exists) FS.mkdir('/picked');
      FS.writeFile('/picked/' + name, new Uint8Array(buffer));
      Module.filesIn.push('/picked/' + name);
    }).catch(function (error) {
      console.warn('cannot read ' + file.name + ': ' + error.message);
    });
  }
  function pickFile() {
    if (!picker) {
      picker = document.createElement('input');
      picker.type = 'file';
      picker.accept = '.txt,text/plain';
      picker.style.display = 'none';
      picker.addEventListener('change', function () {
        takeFile(picker.files[0]);
        picker.value = '';  // the same file picked again is a change too
      });
      document.body.appendChild(picker);
    }
    picker.click();
  }
  stage.addEventListener('dragover', function (event) {
    if (state !== 'running' || fileLimit <= 0) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  stage.addEventListener('drop', function (event) {
    if (state !== 'running' || fileLimit <= 0) return;
    event.preventDefault();
    takeFile(event.dataTransfer.files[0]);
    canvas.focus();
  });
  // A file of the game's as a download, under the name the game gives it.
  function offerDownload(path, name) {
    var bytes = Module.FS.readFile(path);
    var url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    // Revoked later: the browser may still be reading it when click returns.
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  // The game draws every pixel of the canvas itself, opaque: told so, the
  // browser shows it with less work ("desynchronized" lets it skip a copy
  // through its compositor). The game's drawing then uses this context.
  canvas.getContext('2d', { alpha: false, desynchronized: true });

  // The game's sound goes through this. Made now, it is ready when the
  // game starts (making one takes a browser a good part of a second); it
  // may only play from the click or key that starts the game.
  var AudioContextClass = window.AudioContext || window.webkitAudioContext;
  var audioContext = AudioContextClass ? new AudioContextClass() : undefined;

  window.Module = {
    canvas: canvas,
    SDL2: { audioContext: audioContext },
    dataPending: true,
    // Once a frame; after the first (the title), the rest of the data comes.
    onFrame: function () {
      if (restAsked) return;
      restAsked = true;
      loadTheRest();
    },
    dataArrivals: 0,
    getPreloadedPackage: function (name) {
      var buffer = fetchedPackages[name];
      delete fetchedPackages[name];
      return buffer;
    },
    wantDataFile: function (path) {
      wanted[path.replace(/^\/data\//, '')] = true;
      pumpTunes();
    },
    setFullScreen: setFullScreen,
    filesIn: [],
    acceptFiles: function (limit) { fileLimit = limit; },
    pickFile: pickFile,
    offerDownload: offerDownload,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      runtimeReady = true;
      showProgress();
      becomeReady();
    },
    onExit: function () {
      state = 'ended';
      overlay.classList.remove('hidden');
      setStatus('The game has ended. Reload the page to play again.', 'ended');
    },
    onAbort: function (what) {
      fail('The game stopped: ' + what);
    }
  };
  loadPackage('title', function (share) { dataShare = share; showProgress(); }).then(function () {
    dataShare = 1;
    titleDataReady = true;
    showProgress();
    becomeReady();
  }, function (error) {
    fail('Could not load the game data (' + error.message + ').');
  });
  layout();
  showProgress();
})();
