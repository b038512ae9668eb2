// The browser build in a real browser: build/web served from this machine, driven in headless
// Chromium by the keyboard, by touch on a phone-sized screen, and by the built-in player.
// Screenshots go to build/web-test/ for a person to look at.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const webDir = process.env.SPELLWAVE_WEB_DIR || path.join(root, 'build/web');
const shots = process.env.SPELLWAVE_WEB_SHOTS || path.join(root, 'build/web-test');
const desktop = {width: 1920, height: 1080};
const phone = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
               isLandscape: true};

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.css': 'text/css', '.json': 'application/json',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

// A static file server of the web folder, as any host would serve it.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const file = path.join(dir, path.normalize(decodeURIComponent(url.pathname)).replace(/^\/+/, ''));
    const target = url.pathname.endsWith('/') ? path.join(file, 'index.html') : file;
    if (!target.startsWith(dir) || !fs.existsSync(target) || fs.statSync(target).isDirectory()) {
      res.writeHead(404).end('not found');
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(target)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache'});
    fs.createReadStream(target).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], {encoding: 'utf8'}).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium)');
}

let server, base, browser, profile;

before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), `no page in ${webDir}; run make web`);
  fs.mkdirSync(shots, {recursive: true});
  server = await serve(webDir);
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spellwave-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true,
                                    userDataDir: profile, args, protocolTimeout: 600000});
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) fs.rmSync(profile, {recursive: true, force: true});
});

// A page of the game with its console lines kept.
async function open(query = '', viewport = desktop) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('pageerror: ' + e.message));
  await page.goto(base + query, {waitUntil: 'load'});
  return page;
}

function status(page) {
  return page.evaluate(() => (window.Module && Module.spellwaveStatus) || null);
}

// Waits until the game's status passes `ok`; fails naming what it last was.
async function until(page, what, ok, seconds) {
  const end = Date.now() + seconds * 1000;
  let s = null;
  while (Date.now() < end) {
    s = await status(page);
    if (s && ok(s)) return s;
    await new Promise((r) => setTimeout(r, 250));
  }
  assert.fail(`${what}: not within ${seconds} s; the game's status was ${JSON.stringify(s)}; ` +
              `its last lines: ${page.lines.slice(-8).join(' | ')}`);
}

async function startScreen(page) {
  await until(page, 'the start screen', (s) => s.frames >= 60, 60);
  assert.ok(page.lines.some((l) => l.includes('started scene SampleScene')),
            'the game logged no start: ' + page.lines.join(' | '));
  assert.ok(!page.lines.some((l) => l.startsWith('pageerror')), page.lines.join(' | '));
}

test('the page loads and reaches the start screen', async () => {
  const page = await open();
  await startScreen(page);
  const s = await status(page);
  assert.equal(s.wave, 0);
  // The canvas fills the window at the screen's pixels.
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(size, [desktop.width, desktop.height]);
  await page.screenshot({path: path.join(shots, 'start-1920x1080.png')});
  await page.close();
});

test('the keyboard alone starts a run: Enter presses Play and wave 1 begins', async () => {
  const page = await open();
  await startScreen(page);
  await page.keyboard.press('Enter');
  await until(page, 'wave 1', (s) => s.wave === 1, 30);
  await new Promise((r) => setTimeout(r, 3000));
  await page.screenshot({path: path.join(shots, 'wave-1920x1080.png')});
  await page.close();
});

test('a browser that keeps nothing is told once on screen, and the game plays on', async () => {
  const page = await browser.newPage();
  await page.setViewport(desktop);
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  // As a private window or a full disk answers: no storage to be had.
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', {
      get() { throw new DOMException('storage refused', 'SecurityError'); }});
  });
  await page.goto(base, {waitUntil: 'load'});
  await startScreen(page);
  const notice = await page.$eval('#notice', (n) => ({shown: !n.hidden, text: n.textContent}));
  assert.ok(notice.shown, 'no notice on screen');
  assert.match(notice.text, /does not keep the game's progress/);
  await page.keyboard.press('Enter');
  await until(page, 'wave 1 without storage', (s) => s.wave === 1, 30);
  assert.equal(page.lines.filter((l) => l.includes('keeps no progress here')).length, 1);
  await page.close();
});

// A finger held at a point of the phone's screen (fractions of its size), moved by (dx, dy)
// CSS pixels, held there, then lifted.
async function drag(page, [fx, fy], [dx, dy], seconds) {
  const x = phone.width * fx, y = phone.height * fy;
  const finger = await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 5; ++i) await finger.move(x + (dx * i) / 5, y + (dy * i) / 5);
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const held = await status(page);
  await finger.end();
  return held;
}

test('on a phone, taps alone open How to play, close it, press Play; the sticks move and aim',
     async () => {
  const page = await open('', phone);
  await startScreen(page);
  await page.screenshot({path: path.join(shots, 'start-phone.png')});
  const screen = () => page.screenshot({encoding: 'base64'});
  const before = await screen();
  // The buttons where the start screen lays them out at this size.
  await page.touchscreen.tap(phone.width * 0.2615, phone.height * 0.888);  // How to play
  await new Promise((r) => setTimeout(r, 1500));
  const help = await screen();
  assert.notEqual(help, before, 'How to play did not open');
  await page.screenshot({path: path.join(shots, 'how-to-play-phone.png')});
  await page.touchscreen.tap(phone.width * 0.4528, phone.height * 0.985);  // its close button
  await new Promise((r) => setTimeout(r, 1500));
  await page.touchscreen.tap(phone.width * 0.4528, phone.height * 0.888);  // Play
  const begun = await until(page, 'wave 1 by tap', (s) => s.wave === 1 && s.mage, 30);
  // The sticks: the left one walks the mage right, the right one aims the staff up.
  const walked = await drag(page, [0.1224, 0.869], [60, 0], 1.5);
  assert.ok(walked.mageX > begun.mageX + 1, `the mage did not walk: ${begun.mageX} -> ${walked.mageX}`);
  const aimed = await drag(page, [0.783, 0.869], [0, -60], 1);
  assert.ok(Math.abs(aimed.staffAngle - 90) < 20, `the staff aims at ${aimed.staffAngle} degrees`);
  await page.screenshot({path: path.join(shots, 'wave-phone.png')});
  await page.close();
});

test('the built-in player plays to a death, its name stays on the board over a reload',
     async () => {
  // From wave 40 the built-in player falls within a thousand frames or so.
  const page = await open('?autoplay=1&seed=7&start-wave=40');
  await startScreen(page);
  const dead = await until(page, 'the game over', (s) => s.ended === 'death', 300);
  await page.screenshot({path: path.join(shots, 'game-over-1920x1080.png')});
  const kept = await until(page, 'the name on the board',
                           (s) => s.botDone && s.best.endsWith(';BOT'), 120);
  assert.ok(kept.soulOrbs >= dead.soulOrbs);
  // Everything written has reached IndexedDB before the page goes.
  await page.waitForFunction(() => !Module.spellwaveFlushing(), {timeout: 30000});
  await page.goto(base, {waitUntil: 'load'});
  page.lines = [];
  await startScreen(page);
  const back = await status(page);
  assert.equal(back.best, kept.best);
  assert.equal(back.soulOrbs, kept.soulOrbs);
  await page.close();
});

// The leaderboard service of this build, on this machine, for the page's origin alone.
async function startBoard(origin) {
  const tool = process.env.SPELLWAVE_BOARD || path.join(root, 'build/src/spellwave-board');
  if (!fs.existsSync(tool)) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'spellwave-board-'));
  const db = 'sqlite:' + path.join(dir, 'board.sqlite');
  execFileSync(tool, ['migrate', '--db', db]);
  const added = execFileSync(tool, ['key', 'add', '--board', '5', '--db', db], {encoding: 'utf8'});
  const key = added.trim().split('\n').pop();
  const proc = spawn(tool, ['serve', '--db', db, '--listen', '127.0.0.1:0', '--cors-origins', origin],
                     {stdio: ['ignore', 'pipe', 'pipe']});
  const url = await new Promise((resolve, reject) => {
    let out = '';
    proc.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on (http:\/\/\S+)/);
      if (m) resolve(m[1].replace(/\/$/, ''));
    });
    proc.on('exit', (code) => reject(new Error('spellwave-board serve ended: ' + code)));
    setTimeout(() => reject(new Error('spellwave-board serve did not listen')), 20000);
  });
  return {url, key, stop: () => { proc.kill('SIGTERM'); fs.rmSync(dir, {recursive: true, force: true}); }};
}

test('a score sent from the page appears on the web board', async (t) => {
  const board = await startBoard(base.replace(/\/$/, ''));
  if (!board) {
    t.skip('no spellwave-board built (make build)');
    return;
  }
  try {
    // The leaderboard screen of the game sends its demonstration score, then shows the board.
    const q = new URLSearchParams({scene: 'Leaderboard', leaderboard: board.url, board: '5',
                                   key: board.key});
    const page = await open('?' + q);
    await until(page, 'the leaderboard screen', (s) => s.frames >= 30, 60);
    const end = Date.now() + 60000;
    let names = '';
    while (Date.now() < end) {
      const r = await fetch(board.url + '/api/v1/leaderboards/getallscores', {
        method: 'POST', headers: {'Content-Type': 'application/x-www-form-urlencoded'},
        body: new URLSearchParams({api_key: board.key, board_id: '5'})});
      names = JSON.stringify(await r.json());
      if (names.includes('"points":11110')) break;
      await new Promise((r) => setTimeout(r, 500));
    }
    await page.screenshot({path: path.join(shots, 'leaderboard-1920x1080.png')});
    assert.ok(names.includes('"points":11110'), 'the board holds no score from the page: ' + names + ' | ' + page.lines.filter((l) => /eaderboard|board/.test(l)).join(' | '));
    await page.close();
  } finally {
    board.stop();
  }
});
