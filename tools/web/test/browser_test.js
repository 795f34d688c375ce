// Plays the browser build in Debian's headless Chromium, as a player would:
// opens the page, clicks to start, waits for the title, starts a new game
// with the keyboard and plays a few seconds of the dirt world. Checks the
// picture against the native game's own headless screenshots, that nothing
// was reported, that sound is running, and that the progress and settings
// files are back after a reload. Measures how soon the title shows and what
// was downloaded before it, and the processor time the browser takes at the
// title and in play; then stops the server and plays on from the browser's
// offline copy, started with a key the game must not see. On the way, a
// world of the player's leaves as a download and comes back through the
// page's file picker, byte for byte, and a file that is no level is refused.
//
//   node browser_test.js URL REFERENCE_DIR [SHOT_DIR]
// REFERENCE_DIR holds title.png, slots.png and dirt.png from the native
// headless game:
// the title must match exactly; play depends on timing, so there the
// canvas must show the world's palette.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const [url, referenceDir, shotDir] = process.argv.slice(2);
const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What the page may cost: at most 2.5 MB on the wire before the first title
// frame, and that frame within 3 s of opening the page (1.5 s is the aim; a
// shared 2-core build machine under load takes 1.7-4.6 s, and the old page,
// which fetched everything first, 7 s or more); the browser's processes together at
// most this share of one core at the title and in play. (A frame wait that
// spins, as it once did, takes 40 % or more at the title and over 35 % in play;
// in play most of what remains is the browser showing a changing picture.)
const FIRST_FRAME_MS = Number(process.env.WEB_FIRST_FRAME_MS || 3000);
const FIRST_FRAME_BYTES = 2.5e6;
const CPU_SHARE = { title: 0.3, play: 0.35 };

// Processor time (user + system, in seconds) of all the descendants of a
// process, from /proc: this test's own children are the browser's processes.
function treeCpuSeconds(root) {
  const children = new Map();
  const times = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8'); } catch (e) { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const ppid = Number(fields[1]);
    times.set(Number(name), Number(fields[11]) + Number(fields[12]));
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(name));
  }
  let ticks = 0;
  const todo = [...(children.get(root) || [])];
  while (todo.length) {
    const pid = todo.pop();
    ticks += times.get(pid) || 0;
    todo.push(...(children.get(pid) || []));
  }
  return ticks / 100;  // USER_HZ
}

// The share of one core the browser used while `during` ran.
async function cpuShare(parentPid, during) {
  const cpu0 = treeCpuSeconds(parentPid), t0 = Date.now();
  await during();
  return (treeCpuSeconds(parentPid) - cpu0) / ((Date.now() - t0) / 1000);
}
function dataUrl(file) {
  return 'data:image/png;base64,' + fs.readFileSync(path.join(referenceDir, file)).toString('base64');
}

// In the page: the canvas against a reference picture, both at 640 x 480.
// Returns the mean absolute difference per channel (0..255) and the share
// of the reference's colours (quantised) found in the canvas.
function compareInPage(reference) {
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => {
      const read = (source) => {
        const c = document.createElement('canvas');
        c.width = 640;
        c.height = 480;
        const g = c.getContext('2d');
        g.imageSmoothingEnabled = false;
        g.drawImage(source, 0, 0, 640, 480);
        return g.getImageData(0, 0, 640, 480).data;
      };
      const a = read(document.getElementById('canvas'));
      const b = read(image);
      let diff = 0;
      const colours = (px) => {
        const set = new Map();
        for (let i = 0; i < px.length; i += 4) {
          const key = ((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4);
          set.set(key, (set.get(key) || 0) + 1);
        }
        return set;
      };
      let largest = 0, differing = 0;
      for (let i = 0; i < a.length; i += 4) {
        const d = [0, 1, 2].map((c) => Math.abs(a[i + c] - b[i + c]));
        diff += d[0] + d[1] + d[2];
        largest = Math.max(largest, d[0], d[1], d[2]);
        if (d[0] + d[1] + d[2] > 0) differing++;
      }
      const ca = colours(a), cb = colours(b);
      // Colours covering at least 1 % of the reference: the world's palette.
      let main = 0, found = 0, distinct = 0;
      for (const [key, count] of cb) {
        if (count < 640 * 480 / 100) continue;
        main++;
        if ((ca.get(key) || 0) > 0) found++;
      }
      for (const count of ca.values()) if (count > 50) distinct++;
      resolve({ diff: diff / (640 * 480 * 3), largest, differing, palette: main ? found / main : 0,
                distinct });
    };
    image.src = reference;
  });
}

async function main() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
  });
  const context = await browser.newContext({ viewport: { width: 1024, height: 860 } });
  const page = await context.newPage();
  const problems = [];
  // What the game says of a file taken in is reported as any problem is:
  // those lines the sharing checks expect are kept here instead.
  const importReports = [];
  page.on('console', (m) => {
    const text = m.text();
    if (/^mirewade: (\/picked\/\S+ is your|not taken: \/picked\/)/.test(text)) {
      importReports.push(text);
      return;
    }
    // The game reports every problem on stderr as "mirewade: ...".
    if (m.type() === 'error' || text.startsWith('mirewade:')) problems.push(m.type() + ': ' + text);
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));

  // The game tells the page of every frame it finishes (Module.onFrame),
  // handed to the canvas or, the same as the last, not: note when.
  await page.addInitScript(() => {
    window.framesAt = [];
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get() { return module; },
      set(value) {
        module = value;
        if (!value || value.frameNoted) return;
        value.frameNoted = true;
        const onFrame = value.onFrame;
        value.onFrame = function () {
          window.framesAt.push(performance.now());
          if (onFrame) onFrame.apply(this, arguments);
        };
      },
    });
  });

  // A stand-in game controller in the browser's standard layout, unplugged
  // until the test plugs it in (navigator.getGamepads is what SDL reads).
  await page.addInitScript(() => {
    const pad = {
      id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      timestamp: 1, axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    window.testPad = {
      plugged: false,
      press(button, down) {
        pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
        pad.timestamp++;
      },
    };
    navigator.getGamepads = () => (window.testPad.plugged ? [pad, null, null, null] : [null, null, null, null]);
  });

  const t0 = Date.now();
  await page.goto(url);
  await page.waitForSelector('#overlay.ready', { timeout: 120000 });
  const readyMs = Date.now() - t0;
  check(true, `page ready to start after ${readyMs} ms`);
  if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-loaded.png') });

  // A real click: the one that lets the page make sound.
  await page.click('#overlay');
  const title = dataUrl('title.png');
  let titleMs = -1, titleMatch = null;
  for (let i = 0; i < 300; i++) {
    titleMatch = await page.evaluate(compareInPage, title);
    if (titleMatch.differing === 0) { titleMs = Date.now() - t0; break; }
    await sleep(100);
  }
  check(titleMs > 0, `title drawn pixel for pixel as the native game draws it (mean difference ${titleMatch.diff.toFixed(3)}, ` +
        `${titleMatch.differing} pixels differ, by at most ${titleMatch.largest})`);
  if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-title.png') });

  // The first frame the game drew is the title (checked above, it is the
  // only picture before a key); everything requested before it counts.
  const first = await page.evaluate(() => {
    const at = window.framesAt[0];
    let bytes = 0;
    const entries = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
    for (const e of entries) if (e.startTime < at) bytes += e.transferSize;
    return { at, bytes, waits: (window.Module && Module.dataWaits) | 0 };
  });
  check(first.at <= FIRST_FRAME_MS && first.bytes <= FIRST_FRAME_BYTES,
        `first title frame ${first.at.toFixed(0)} ms after opening the page, ` +
        `${(first.bytes / 1e6).toFixed(2)} MB on the wire before it ` +
        `(at most ${FIRST_FRAME_MS} ms, ${(FIRST_FRAME_BYTES / 1e6).toFixed(1)} MB)`);
  check(first.waits === 0, `the title waited for no data loaded after it (${first.waits} waits)`);

  // The wheel over the game scrolls the page: only the editor reads it.
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel(0, 300);
  await sleep(300);
  const scrolled = await page.evaluate(() => window.scrollY);
  await page.evaluate(() => window.scrollTo(0, 0));
  check(scrolled > 0, `the mouse wheel over the game scrolls the page (by ${scrolled} px)`);

  // At the title once the rest of the data is in: the game alone. All of
  // it is in, and the service worker has kept every tune (writing them costs too).
  await page.waitForFunction(() => Module.dataComplete !== false, null, { timeout: 60000 });
  const allKept = await page.evaluate(async () => {
    if (!('serviceWorker' in navigator) || !Module.onFrame) return false;
    const tunes = (await (await fetch('data.json')).json()).tunes;
    for (let i = 0; i < 600; i++) {
      const names = await caches.keys();
      const cache = names.length ? await caches.open(names[names.length - 1]) : null;
      const urls = cache ? (await cache.keys()).map((r) => new URL(r.url).pathname) : [];
      if (tunes.every((t) => urls.some((u) => u.endsWith('/tunes/' + t.split('/').pop())))) return true;
      await new Promise((r) => setTimeout(r, 100));
    }
    return false;
  });
  check(allKept, 'the service worker keeps every tune once it has arrived');
  const browserPid = process.pid;

  const audio = await page.evaluate(() => {
    const sdl = window.Module && Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
  });
  check(audio === 'running', `audio context ${audio}`);

  // Title: the cursor starts on the progress slots. Enter opens them, Enter
  // on the first (empty) slot starts a new game, Enter hurries the pictures.
  async function tap(key, holdMs = 90) {
    await page.keyboard.down(key);
    await sleep(holdMs);
    await page.keyboard.up(key);
    await sleep(200);
  }
  await tap('Enter');
  await sleep(500);
  await tap('Enter');
  for (let i = 0; i < 4; i++) { await sleep(700); await tap('Enter'); }
  // The loading picture, then the world.
  let play = null;
  const dirt = dataUrl('dirt.png');
  for (let i = 0; i < 100; i++) {
    await sleep(200);
    play = await page.evaluate(compareInPage, dirt);
    if (play.palette >= 0.8) break;
  }
  check(await page.evaluate(() => document.fullscreenElement === null),
        'the game starts inside the page, not full screen');
  // A few seconds of play: run right, jump now and then.
  const playFrom = await page.evaluate(() => window.framesAt.length);
  const playCpu = await cpuShare(browserPid, async () => {
    await page.keyboard.down('ArrowRight');
    for (let i = 0; i < 4; i++) { await sleep(600); await tap('Space', 150); }
    await page.keyboard.up('ArrowRight');
    await sleep(300);
  });
  const periods = await page.evaluate((from) => {
    const at = window.framesAt.slice(from);
    const gaps = [];
    for (let i = 1; i < at.length; i++) gaps.push(at[i] - at[i - 1]);
    gaps.sort((a, b) => a - b);
    const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
    return { count: gaps.length, mean, median: gaps[gaps.length >> 1], min: gaps[0],
             max: gaps[gaps.length - 1], span: at[at.length - 1] - at[0] };
  }, playFrom);
  check(periods.count > 50 && periods.median >= 29 && periods.median <= 31 && periods.max <= 45,
        `frames every 30 ms: median ${periods.median.toFixed(2)} ms, mean ${periods.mean.toFixed(2)} ms ` +
        `over ${periods.count} frames (shortest ${periods.min.toFixed(1)}, longest ${periods.max.toFixed(1)})`);
  play = await page.evaluate(compareInPage, dirt);
  check(play.distinct >= 8, `the world is drawn (${play.distinct} colours on the canvas)`);
  check(play.palette >= 0.8,
        `the dirt world's palette: ${(play.palette * 100).toFixed(0)} % of its main colours on the canvas`);
  if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-play.png') });

  // Tab in play: the page goes full screen, and back.
  await tap('Tab');
  await sleep(300);
  const fullOn = await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
  if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-full.png') });
  await tap('Tab');
  await sleep(300);
  const fullOff = await page.evaluate(() => document.fullscreenElement === null);
  check(fullOn === 'stage' && fullOff, 'Tab takes the game full screen and back');
  // The page's button goes through the game too, and leaving full screen the
  // browser's way (Escape) tells the game: Tab then goes full screen again.
  await page.click('#fullscreen');
  await sleep(300);
  const buttonOn = await page.evaluate(() => document.fullscreenElement !== null);
  await page.evaluate(() => document.exitFullscreen());
  await sleep(300);
  await tap('Tab');
  await sleep(300);
  const tabAgain = await page.evaluate(() => document.fullscreenElement !== null);
  await tap('Tab');
  await sleep(300);
  check(buttonOn && tabAgain, 'the page\'s button and the browser\'s own exit from full screen keep the game in step');

  // The settings screen: the sound page, music one step down, then close,
  // which writes the settings file.
  for (const key of ['F1', 'PageDown', 'PageDown', 'ArrowDown', 'ArrowLeft', 'Escape']) await tap(key);
  await sleep(300);

  // Back to the title for its share: by now the browser has also finished
  // compiling the game's code a second time, for speed, in the background.
  await tap('Escape');
  await sleep(1000);
  const titleCpu = await cpuShare(browserPid, () => sleep(3000));
  check(titleCpu <= CPU_SHARE.title && playCpu <= CPU_SHARE.play,
        `the browser's processes use ${(titleCpu * 100).toFixed(1)} % of a core at the title, ` +
        `${(playCpu * 100).toFixed(1)} % in play (at most ${CPU_SHARE.title * 100} %, ${CPU_SHARE.play * 100} %)`);
  if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-title-again.png') });

  // Sharing a world. The player's own dirt world (as the editor saves it),
  // then the worlds page: its export row gives a download of the world's
  // .txt; with the world gone, the row below opens the file picker, and
  // the download picked there is the player's world again, byte for byte.
  const world = ['# a pond, shared', 'world dirt', 'cell . 0', 'cell # 2', 'cell D 3', 'mark S', 'map']
    .concat(Array.from({ length: 15 }, (_, r) => (r >= 12 ? '#'.repeat(30)
      : r === 10 ? '....S' + '.'.repeat(25) : r === 11 ? '.'.repeat(25) + 'D....' : '.'.repeat(30))))
    .concat(['end', 'start @S', '']).join('\r\n');
  await page.evaluate((text) => {
    Module.FS.mkdirTree('/persist/worlds');
    Module.FS.writeFile('/persist/worlds/dirt.txt', text);
  }, world);
  for (const key of ['F1', 'PageDown', 'PageDown']) await tap(key);
  for (let i = 0; i < 5; i++) await tap('ArrowDown');
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }), tap('Enter')]);
  const downloaded = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'mirewade-share-')), 'dirt.txt');
  await download.saveAs(downloaded);
  check(download.suggestedFilename() === 'dirt.txt' && fs.readFileSync(downloaded, 'latin1') === world,
        `the worlds page's export is a download of the world's source (${download.suggestedFilename()}, ` +
        `${fs.statSync(downloaded).size} bytes)`);
  if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-worlds-export.png') });
  const yours = () => page.evaluate(() => {
    const p = '/persist/worlds/dirt.txt';
    return Module.FS.analyzePath(p).exists ? Module.FS.readFile(p, { encoding: 'binary' }) : null;
  }).then((bytes) => (bytes ? Buffer.from(Object.values(bytes)) : null));
  await page.evaluate(() => {
    for (const name of Module.FS.readdir('/persist/worlds')) {
      if (name.startsWith('dirt.')) Module.FS.unlink('/persist/worlds/' + name);
    }
  });
  await tap('ArrowDown');
  async function pick(files) {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10000 }), tap('Enter')]);
    const before = importReports.length;
    await chooser.setFiles(files);
    for (let i = 0; i < 50 && importReports.length === before; i++) await sleep(100);
    return importReports.slice(before).join(' ');
  }
  const taken = await pick(downloaded);
  const returned = await yours();
  check(returned !== null && returned.equals(fs.readFileSync(downloaded)) &&
        /is your dirt world now/.test(taken),
        `the download picked in the page's file picker is the player's world again, byte for byte (${taken})`);
  const junk = await pick({ name: 'junk.txt', mimeType: 'text/plain', buffer: Buffer.from('hello, this is no level\n') });
  const still = await yours();
  check(/not taken: \/picked\/junk\.txt/.test(junk) && still !== null && still.equals(returned),
        `a picked file that is no level is refused with the reason, the world left as it was (${junk})`);
  if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-worlds-refused.png') });
  await tap('Escape');
  await sleep(300);

  const saved = await page.evaluate(() => {
    const p = '/persist/data.mwv';
    return Module.FS.analyzePath(p).exists ? Array.from(Module.FS.readFile(p)) : null;
  });
  check(saved !== null && saved.length === 54, 'the progress file was written (54 bytes)');
  // Give the copy to IndexedDB its moment, then come back.
  await sleep(500);
  await page.reload();
  await page.waitForSelector('#overlay.ready', { timeout: 120000 });
  const back = await page.evaluate(() => {
    const p = '/persist/data.mwv';
    return Module.FS.analyzePath(p).exists ? Array.from(Module.FS.readFile(p)) : null;
  });
  const settings = await page.evaluate(() => {
    const p = '/persist/settings.ini';
    return Module.FS.analyzePath(p).exists ? Module.FS.readFile(p, { encoding: 'utf8' }) : '';
  });
  // The game has not started after the reload: the file came from IndexedDB.
  check(back !== null && JSON.stringify(back) === JSON.stringify(saved),
        'the progress file is back, unchanged, after a reload');
  check(/^music\.volume = 90$/m.test(settings), 'the settings changed in the game are back after a reload');

  // Offline: once the service worker holds the game, stop the server and
  // open the page again. Started with Enter, which the game must not see:
  // seen, it would open the progress slots.
  const kept = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active !== null && (await caches.keys()).length;
  });
  check(kept > 0, 'the service worker keeps the game for offline play');
  process.kill(Number(process.env.MIREWADE_SERVER_PID));
  await sleep(300);
  await page.reload();
  await page.waitForSelector('#overlay.ready', { timeout: 30000 });
  // A controller plugged in before the start (the game finds it then).
  await page.evaluate(() => { window.testPad.plugged = true; });
  await page.keyboard.down('Enter');
  await sleep(90);
  await page.keyboard.up('Enter');
  let offlineTitle = null;
  for (let i = 0; i < 100; i++) {
    offlineTitle = await page.evaluate(compareInPage, title);
    if (offlineTitle.differing === 0) break;
    await sleep(100);
  }
  await sleep(1000);  // time enough for the slots to open, had Enter got through
  const stillTitle = await page.evaluate(compareInPage, title);
  check(offlineTitle.differing === 0, 'with the server stopped, the page reloads and the game reaches its title');
  check(stillTitle.differing === 0,
        `the Enter that started the game did not reach it: the title stays (${stillTitle.differing} pixels differ)`);

  // The controller's A button chooses on the title as Enter does, which
  // opens the progress slots.
  await page.evaluate(() => window.testPad.press(0, true));
  await sleep(150);
  await page.evaluate(() => window.testPad.press(0, false));
  const slots = dataUrl('slots.png');
  let slotMatch = null;
  for (let i = 0; i < 30; i++) {
    await sleep(100);
    slotMatch = await page.evaluate(compareInPage, slots);
    if (slotMatch.differing === 0) break;
  }
  check(slotMatch.differing === 0,
        `a controller's A button opens the progress slots (${slotMatch.differing} pixels differ)`);
  if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-slots.png') });

  check(problems.length === 0, 'no errors reported' + (problems.length ? ':\n  ' + problems.join('\n  ') : ''));
  await browser.close();
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
