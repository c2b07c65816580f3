// Measures how the browser build loads over emulated lines (Chromium's
// network emulation, Network.emulateNetworkConditions), beside the floor: a
// plain SDL2 program built with the same toolchain and library
// (tools/web/floor/), served the same way in the same run.
//   - cold (empty browser storage): time and bytes until the home screen
//     takes input (and of these bytes, what it waits for), and until the
//     first frame; the time from the tap on room
//     1 (made the moment the map is up) until room 1 is built and shown;
//     everything a first visit fetches, rooms and music included;
//   - warm (a second visit, from the service worker's copy) and offline.
//
//   node tools/web/bench-load.mjs      (after tools/web/build.sh)
// Prints a Markdown table.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { PHONE, allPackagesHere, emulateLine, launch, repo, siteDir, siteFiles, startServer, workerKeeps } from './tests/browser.mjs';
import { GamePage } from './tests/game.mjs';

const LINES = [
  { name: '10 Mbit/s, 60 ms', bytesPerSec: 10e6 / 8, latencyMs: 60 },
  { name: '1.6 Mbit/s, 150 ms', bytesPerSec: 1.6e6 / 8, latencyMs: 150 },
];
const RUNS = Number(process.env.TIDY_BENCH_RUNS || 3);  // each cold figure: the median of this many runs

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const sec = (ms) => `${(ms / 1000).toFixed(2)} s`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

// The floor program, built once with the browser build's own SDL2.
function buildFloor() {
  const out = path.join(repo, 'build-web/floor');
  mkdirSync(out, { recursive: true });
  const deps = execFileSync(path.join(repo, 'tools/web/deps.sh'), { encoding: 'utf8' }).trim();
  execFileSync('emcc', [path.join(repo, 'tools/web/floor/floor.c'), '-Oz', `-I${deps}/include/SDL2`, `${deps}/lib/libSDL2.a`,
                        '-sENVIRONMENT=web', '-o', path.join(out, 'floor.js')],
               { stdio: 'inherit', env: { ...process.env, NODE_PATH: process.env.NODE_PATH || '/usr/share/nodejs' } });
  copyFileSync(path.join(repo, 'tools/web/floor/floor.html'), path.join(out, 'index.html'));
  return out;
}

// Counts what crosses the (emulated) network, with when it finished.
async function onLine(context, page, line) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (line) await emulateLine(cdp, line);
  const done = [];
  const fromWorker = new Set();
  cdp.on('Network.responseReceived', (e) => { if (e.response.fromServiceWorker) fromWorker.add(e.requestId); });
  const urls = new Map();
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => {
    if (!fromWorker.has(e.requestId)) done.push({ atMs: Date.now(), bytes: e.encodedDataLength, url: urls.get(e.requestId) });
  });
  // keep(url): which requests count (all by default).
  return { bytesUntil: (t, keep = () => true) => done.filter((d) => d.atMs <= t && keep(d.url)).reduce((s, d) => s + d.bytes, 0),
           bytes: () => done.reduce((s, d) => s + d.bytes, 0) };
}

// Page time (ms since the navigation) at which the home screen takes input.
const homeUp = () => window.tidy && window.tidy.ready && window.tidy.dump()?.scene === 'Home' && performance.now();

async function cold(browser, url, line) {
  // The service worker is kept out of the cold runs: requests it makes are
  // its own and escape the page's emulated line. It only ever copies what
  // the page fetched anyway.
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  // And the page is told so, as a browser without workers would: a blocked
  // registration never settles, and the page would hold the rooms back for
  // its 5 s wait on the worker (index.html) instead of fetching them after
  // the start packages.
  await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'serviceWorker', { get: () => undefined }));
  try {
    const page = await context.newPage();
    const game = new GamePage(page, 'touch');
    const net = await onLine(context, page, line);
    const start = Date.now();
    await page.goto(url);
    const homeMs = await (await page.waitForFunction(homeUp, null, { timeout: 120000, polling: 10 })).jsonValue();
    const firstFrameMs = await page.evaluate(() => window.tidy.firstFrameMs);
    const homeBytes = net.bytesUntil(start + homeMs + 50);
    // Of these, what the home screen waits for: all but the packages that
    // are not start packages (the rooms and the music, fetched while the
    // splash's bar runs once the start packages are in).
    const startUrls = await page.evaluate(() => JSON.parse(FS.readFile('/assets/packages.json', { encoding: 'utf8' }))
      .packages.filter((p) => p.start).map((p) => new URL(p.url, location.href).href));
    const homeNeedsBytes = net.bytesUntil(start + homeMs + 50, (u) => !/\/packages\//.test(u) || startUrls.includes(u));
    await game.gameSeconds(0.5);
    await game.tap('Canvas/BtnPlay');
    await game.scene('Map', 20000);
    await game.gameSeconds(0.5);
    const tapAt = await page.evaluate(() => performance.now());
    await game.tap('Canvas/Rooms/ButtonPlayRoom1');
    const roomAt = await (await page.waitForFunction(() => {
      const d = window.tidy.dump();
      return d.scene === 'Room' && d.statics.GameData.TotalTasks > 0 && performance.now();
    }, null, { timeout: 120000, polling: 10 })).jsonValue();
    await page.waitForFunction(allPackagesHere, null, { timeout: 300000, polling: 100 });
    await page.waitForTimeout(200);
    return { homeMs, firstFrameMs, homeBytes, homeNeedsBytes, roomMs: roomAt - tapAt, totalBytes: net.bytes() };
  } finally {
    await context.close();
  }
}

async function floor(browser, url, line) {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    const net = await onLine(context, page, line);
    const start = Date.now();
    await page.goto(url);
    const frameMs = await (await page.waitForFunction(() => window.floorFrameMs, null, { timeout: 60000, polling: 10 })).jsonValue();
    await page.waitForTimeout(300);
    return { frameMs, bytes: net.bytesUntil(start + frameMs + 50) };
  } finally {
    await context.close();
  }
}

// A first visit (unthrottled) until the service worker keeps every file,
// then starts on the line and with the network off.
async function warmAndOffline(browser, url, line) {
  const context = await browser.newContext(PHONE);
  try {
    let page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(allPackagesHere, null, { timeout: 120000, polling: 100 });
    await page.waitForFunction(workerKeeps, siteFiles().length, { timeout: 60000, polling: 100 });
    await page.close();
    const result = {};
    for (const [name, offline] of [['warm', false], ['offline', true]]) {
      await context.setOffline(offline);
      page = await context.newPage();
      const net = await onLine(context, page, offline ? null : line);
      await page.goto(url);
      result[name] = await (await page.waitForFunction(homeUp, null, { timeout: 60000, polling: 10 })).jsonValue();
      result[name + 'FirstFrame'] = await page.evaluate(() => window.tidy.firstFrameMs);
      result[name + 'Bytes'] = net.bytes();
      await page.close();
    }
    return result;
  } finally {
    await context.close();
  }
}

if (!existsSync(path.join(siteDir, 'sw.js'))) throw new Error(`no web build in ${siteDir}: run tools/web/build.sh`);
const floorDir = buildFloor();
const server = await startServer(siteDir);
const floorServer = await startServer(floorDir);
const browser = await launch();
try {
  // Compressed once beforehand, as a static host has them.
  for (const base of [server.url, floorServer.url]) {
    await fetch(base, { headers: { 'Accept-Encoding': 'br' } });
  }
  const lines = ['| measure | line | browser build | floor (plain SDL2) | goal |', '|---|---|---|---|---|'];
  for (const line of LINES) {
    const runs = [];
    for (let i = 0; i < RUNS; ++i) runs.push(await cold(browser, server.url, line));
    const floors = [];
    for (let i = 0; i < RUNS; ++i) floors.push(await floor(browser, floorServer.url, line));
    const m = (k) => median(runs.map((r) => r[k]));
    lines.push(`| cold: home screen takes input | ${line.name} | ${sec(m('homeMs'))}, ${mb(m('homeBytes'))} before it | ` +
               `first frame ${sec(median(floors.map((f) => f.frameMs)))}, ${mb(median(floors.map((f) => f.bytes)))} | ` +
               `${line.bytesPerSec > 1e6 ? '2 s' : '6 s'}, 1.5 MB |`);
    lines.push(`| cold: what the home screen waits for (first download, start packages) | ${line.name} | ${mb(m('homeNeedsBytes'))} | | |`);
    lines.push(`| cold: first frame (the splash) | ${line.name} | ${sec(m('firstFrameMs'))} | | |`);
    lines.push(`| cold: room 1 tap to room 1 built and shown | ${line.name} | ${sec(m('roomMs'))} | | 1 s |`);
    lines.push(`| cold: everything a first visit fetches | ${line.name} | ${mb(m('totalBytes'))} | | 5 MB |`);
    const w = await warmAndOffline(browser, server.url, line);
    lines.push(`| warm start (second visit): home screen | ${line.name} | ${sec(w.warm)}, ${mb(w.warmBytes)} from the network | | 1 s |`);
    lines.push(`| warm start: first frame (the splash) | ${line.name} | ${sec(w.warmFirstFrame)} | | |`);
    lines.push(`| offline start: home screen | network off | ${sec(w.offline)} (first frame ${sec(w.offlineFirstFrame)}) | | |`);
  }
  console.log(lines.join('\n'));
} finally {
  await browser.close();
  await server.close();
  await floorServer.close();
}
