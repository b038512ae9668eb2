// The browser build's figures, measured in headless Chromium from a local server (the
// README's): the download as a server sends it compressed, the time from navigation to the
// first frame drawn, and the frame rate and frame times at wave 30 with the built-in player.
// Also takes the shop's screenshots at both sizes. Usage: node measure.mjs (after make web).
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const webDir = process.env.SPELLWAVE_WEB_DIR || path.join(root, 'build/web');
const shots = process.env.SPELLWAVE_WEB_SHOTS || path.join(root, 'build/web-test');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What a server sends: each file gzip-compressed at its highest level.
let raw = 0, sent = 0;
for (const f of fs.readdirSync(webDir)) {
  const bytes = fs.readFileSync(path.join(webDir, f));
  raw += bytes.length;
  sent += zlib.gzipSync(bytes, {level: 9}).length;
}
console.log(`download: ${(raw / 1e6).toFixed(2)} MB, ${(sent / 1e6).toFixed(2)} MB gzip-compressed`);

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.css': 'text/css', '.json': 'application/json'};
const server = http.createServer((req, res) => {
  const u = new URL(req.url, 'http://localhost');
  const f = path.join(webDir, u.pathname === '/' ? 'index.html' : path.normalize(u.pathname));
  if (!f.startsWith(webDir) || !fs.existsSync(f)) return res.writeHead(404).end();
  res.writeHead(200, {'Content-Type': types[path.extname(f)] || 'application/octet-stream'});
  fs.createReadStream(f).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;
const chromium = process.env.CHROMIUM || execFileSync('which', ['chromium'], {encoding: 'utf8'}).trim();
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
              '--enable-unsafe-swiftshader'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, args,
  userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'spellwave-measure-'))});

async function open(query, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  let firstFrame = null;
  page.on('console', (m) => {
    if (firstFrame === null && m.text().includes('first frame shown')) firstFrame = Date.now();
  });
  const start = Date.now();
  await page.goto(base + query);
  page.firstFrame = async () => {
    while (firstFrame === null) await sleep(20);
    return firstFrame - start;
  };
  return page;
}
const status = (page) => page.evaluate(() => Module.spellwaveStatus || null);
async function until(page, ok, seconds) {
  const end = Date.now() + seconds * 1000;
  for (let s; Date.now() < end; await sleep(100)) if ((s = await status(page)) && ok(s)) return s;
  throw new Error('not within ' + seconds + ' s');
}

const desktop = {width: 1920, height: 1080};
const phone = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// Navigation to the first frame, a cold visit and then a warm one (the browser's cache).
for (const visit of ['first', 'second']) {
  const page = await open('', desktop);
  console.log(`first frame (${visit} visit): ${await page.firstFrame()} ms after navigation`);
  await page.close();
}

// Wave 30 with the built-in player: the page's frame rate and the game's own frame times.
{
  const page = await open('?autoplay=1&seed=7&start-wave=30', desktop);
  const a = await until(page, (s) => s.wave === 30 && s.frames > 120, 120);
  await sleep(10000);
  const b = await status(page);
  const fps = ((b.frames - a.frames) * 1000) / (b.at - a.at);
  console.log(`wave 30: ${fps.toFixed(1)} frames a second; frame p50 ${b.frameP50Us} us, ` +
              `p99 ${b.frameP99Us} us; physics step p99 ${b.stepP99Us} us`);
  await page.close();
}

// The shop after the first wave, at both sizes.
for (const [name, viewport] of [['1920x1080', desktop], ['phone', phone]]) {
  const page = await open('?autoplay=1&seed=7', viewport);
  await until(page, (s) => s.shop, 300);
  await sleep(300);  // the built-in player picks a card soon
  await page.screenshot({path: path.join(shots, `shop-${name}.png`)});
  console.log(`shop screenshot: ${path.join(shots, `shop-${name}.png`)}`);
  await page.close();
}

await browser.close();
server.close();
