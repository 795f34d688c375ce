// The page around the game: loads the data with a progress bar, waits for
// a click or a key (browsers only let a page make sound after one), keeps
// the canvas the largest 4:3 box that fits, and provides full screen.
'use strict';

(function () {
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('canvas');
  var overlay = document.getElementById('overlay');
  var bar = document.querySelector('#bar div');
  var statusLine = document.getElementById('status');
  var state = 'loading';  // loading, ready, running, ended, failed
  var dataShare = 0, runtimeReady = false;

  function showProgress() {
    // The data is nearly all of the download; the code's share is the rest.
    var done = dataShare * 0.9 + (runtimeReady ? 0.1 : 0);
    bar.style.width = Math.round(done * 100) + '%';
  }

  function setStatus(text, kind) {
    statusLine.textContent = text;
    overlay.className = kind || '';
  }

  function fail(text) {
    state = 'failed';
    setStatus(text, 'failed');
  }

  // The data archive: a gzip-compressed tar of the data folder. A host that
  // already took the gzip layer off (Content-Encoding) hands over the tar.
  function fetchData(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      var total = Number(response.headers.get('Content-Length')) || 0;
      var reader = response.body.getReader();
      var chunks = [], received = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return;
          chunks.push(step.value);
          received += step.value.length;
          if (total > 0) { dataShare = Math.min(1, received / total); showProgress(); }
          return pump();
        });
      }
      return pump().then(function () {
        var bytes = new Uint8Array(received), at = 0;
        chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
        dataShare = 1;
        showProgress();
        return bytes;
      });
    }).then(function (bytes) {
      if (bytes[0] !== 0x1f || bytes[1] !== 0x8b) return bytes;
      var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
      return new Response(stream).arrayBuffer().then(function (b) { return new Uint8Array(b); });
    }).then(untar);
  }

  // Plain files of a ustar archive as {name, bytes}.
  function untar(tar) {
    var files = [], at = 0, decoder = new TextDecoder();
    function text(from, length) {
      var s = decoder.decode(tar.subarray(from, from + length));
      var end = s.indexOf('\0');
      return end >= 0 ? s.substring(0, end) : s;
    }
    while (at + 512 <= tar.length && tar[at] !== 0) {
      var name = text(at, 100);
      var prefix = text(at + 345, 155);
      var size = parseInt(text(at + 124, 12).trim() || '0', 8);
      var type = String.fromCharCode(tar[at + 156] || 48);
      if (prefix) name = prefix + '/' + name;
      if (type === '0' || type === '\0') {
        files.push({ name: name.replace(/^\.\//, ''), bytes: tar.slice(at + 512, at + 512 + size) });
      }
      at += 512 + Math.ceil(size / 512) * 512;
    }
    return files;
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

  function start() {
    if (state !== 'ready') return;
    state = 'running';
    overlay.classList.add('hidden');
    canvas.focus();
    window.mirewadeStartedAt = performance.now();
    // Inside the click or key press: the game opens its audio now, so the
    // browser lets it play.
    Module.callMain(Module.arguments);
  }
  overlay.addEventListener('click', start);
  window.addEventListener('keydown', function (event) {
    if (state === 'ready' && !event.repeat) { event.preventDefault(); start(); return; }
    // Keys the game uses must not scroll the page or move the focus.
    if (state === 'running' && /^(Arrow|Tab$|Space$|Enter$|F1$|Backspace$|Page)/.test(event.code)) {
      event.preventDefault();
    }
  }, true);

  window.Module = {
    canvas: canvas,
    dataFiles: fetchData('mirewade-data.bin').catch(function (error) {
      fail('Could not load the game data (' + error.message + ').');
      throw error;
    }),
    setFullScreen: setFullScreen,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      runtimeReady = true;
      showProgress();
      if (state !== 'loading') return;
      state = 'ready';
      setStatus('Click or press a key to play', 'ready');
    },
    onExit: function () {
      state = 'ended';
      overlay.classList.remove('hidden');
      setStatus('The game has ended. Reload the page to play again.', 'ended');
    },
    onAbort: function (what) {
      overlay.classList.remove('hidden');
      fail('The game stopped: ' + what);
    }
  };
  layout();
  showProgress();
})();
