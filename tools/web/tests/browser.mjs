// Shared by the browser tests and the measurements: the local server, a
// headless chromium that never reaches the network, and the game's page.
import { chromium } from 'playwright-core';
import { after, before } from 'node:test';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../serve.mjs';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../../..');
export const siteDir = process.env.TIDY_WEB_SITE || path.join(repo, 'build-web/site');

// Chromium from the setting, else the one on PATH.
export function chromiumPath() {
  if (process.env.TIDY_CHROMIUM) return process.env.TIDY_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium found: install it or set TIDY_CHROMIUM');
}

// Nothing may leave this machine: no background fetches of any kind.
export const launchArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                           '--disable-component-update', '--disable-sync'];

export async function launch() {
  if (!existsSync(path.join(siteDir, 'index.html'))) throw new Error(`no web build in ${siteDir}: run tools/web/build.sh`);
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: launchArgs });
}

export { startServer };

// The files of the build the service worker lists (all but the worker and
// the prebuilt ".gz" copies).
export function siteFiles(dir = siteDir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => e.isDirectory() ? siteFiles(path.join(dir, e.name))
    : e.name.endsWith('.gz') || e.name === 'sw.js' ? [] : [path.join(dir, e.name)]);
}

// Run in the page (page.waitForFunction): every package of the list is in
// the game's assets folder.
export const allPackagesHere = () => window.Module.tidyPackages.length > 0 &&
  window.Module.tidyPackages.every((p) => p.here);
// Run in the page: true once the service worker keeps n files for the
// current version.
export const workerKeeps = async (n) => {
  const mine = (await caches.keys()).filter((name) => name.startsWith('tidy-rooms-'));
  return mine.length === 1 && (await (await caches.open(mine[0])).keys()).length === n;
};

// Chromium's emulation of a line on a page's CDP session: bytes a second each
// way (-1: no limit) and the latency added to each request.
export const emulateLine = (cdp, { bytesPerSec, latencyMs }) => cdp.send('Network.emulateNetworkConditions',
  { offline: false, latency: latencyMs, downloadThroughput: bytesPerSec, uploadThroughput: bytesPerSec });

// Phone held sideways, and a desktop window.
export const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const DESKTOP = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, hasTouch: false, isMobile: false };

// One server and one browser for every test of the calling file: registers
// the file's before and after hooks. The returned object's server and
// browser are set once the hook has run and closed when the file is done.
export function sharedBrowser() {
  const web = { server: null, browser: null };
  before(async () => {
    web.server = await startServer(siteDir);
    web.browser = await launch();
  });
  after(async () => {
    await web.browser?.close();
    await web.server?.close();
  });
  return web;
}
