// The page as a phone keeps it: installable (manifest, icons, service
// worker), a second visit that starts with the network off and still plays
// every room fetched once, and rooms that come after the start, each one
// opening only once all of its files are there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { chromium } from 'playwright-core';
import { PHONE, allPackagesHere, chromiumPath, emulateLine, launchArgs, sharedBrowser, siteDir, siteFiles, workerKeeps } from './browser.mjs';
import { GamePage } from './game.mjs';

const web = sharedBrowser();

test('the page is installable: no installability errors, icons at 192 and 512 px and a maskable one', { timeout: 60000 }, async () => {
  // A profile on disk: the browser offers no installing in a throwaway one.
  const profile = mkdtempSync(path.join(tmpdir(), 'tidy-profile-'));
  const context = await chromium.launchPersistentContext(profile, { ...PHONE, executablePath: chromiumPath(),
                                                                    headless: true, args: launchArgs });
  try {
    const game = new GamePage(await context.newPage(), 'touch');
    await game.open(web.server.url);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    const cdp = await context.newCDPSession(game.page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse(readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.orientation, 'landscape');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    // Each icon is a PNG of the size it declares.
    for (const icon of manifest.icons) {
      const png = readFileSync(path.join(siteDir, icon.src));
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    }
    assert.deepEqual(manifest.icons.map((i) => [i.sizes, i.purpose]).sort(),
                     [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// Also on a line slow enough that the first download and the start packages
// take longer than the page waits for its worker to take over (about 1.6 MB
// at 1 Mbit/s): the rooms must still come through the worker, and so be kept,
// not around it. The line is fast again once the home screen is up.
for (const { when, slowStart } of [{ when: '', slowStart: false },
                                    { when: ' (a first visit slower than the wait for the worker)', slowStart: true }]) {
test(`after a first visit the game starts with the network off, and every room plays${when}`, { timeout: 180000 }, async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    let game = new GamePage(await context.newPage(), 'touch');
    const cdp = await context.newCDPSession(game.page);
    if (slowStart) await emulateLine(cdp, { bytesPerSec: 125000, latencyMs: 150 });
    await game.openAtHome(web.server.url, slowStart ? 60000 : 20000);
    if (slowStart) await emulateLine(cdp, { bytesPerSec: -1, latencyMs: 0 });
    await game.page.waitForFunction(allPackagesHere, null, { timeout: 60000 });
    const files = siteFiles().length;
    await game.page.waitForFunction(workerKeeps, files, { timeout: 20000, polling: 100 });
    await context.setOffline(true);
    await game.page.close();

    // Room 8, the last of the packages, straight from the address.
    game = new GamePage(await context.newPage(), 'touch');
    await game.open(`${web.server.url}?room=8&seed=1`);
    await game.page.waitForFunction(allPackagesHere, null, { timeout: 20000 });
    const d = await game.until('room 8 built', (x) => x.scene === 'Room' && x.statics.GameData.TotalTasks > 0, 20000);
    assert.equal(d.statics.GameData.CurrentLevel, 8);
    const failed = game.logs.filter((l) => /^(pageerror|error)/.test(l));
    assert.deepEqual(failed, [], 'nothing missing offline');
  } finally {
    await context.close();
  }
});
}

test('a room whose package is still on its way shows it on the map and opens once it is all there', { timeout: 120000 }, async () => {
  // Without the service worker, so that the test holds the page's own fetch.
  const context = await web.browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  try {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await context.route(/\/packages\/room1\.[0-9a-f]+\.bin$/, async (route) => {
      await held;
      await route.continue();
    });
    const game = new GamePage(await context.newPage(), 'touch');
    await game.openAtHome(web.server.url);
    await game.gameSeconds(0.5);
    await game.tap('Canvas/BtnPlay');
    await game.scene('Map');
    await game.gameSeconds(0.5);
    let d = await game.dump();
    const lock = GamePage.object(d, 'Canvas/Rooms/ButtonPlayRoom1/Lock');
    assert.ok(lock.active, 'the shade over room 1');
    assert.equal(GamePage.component(lock, 'Image').fillAmount, 1, 'none of it here yet');
    assert.ok(!GamePage.object(d, 'Canvas/Rooms/ButtonPlayRoom1/Lock/Icon').active, 'no padlock: the room is open');
    await game.tap('Canvas/Rooms/ButtonPlayRoom1');
    await game.gameSeconds(2);
    d = await game.dump();
    assert.equal(d.scene, 'Map', 'no half-built room');
    release();
    d = await game.until('room 1', (x) => x.scene === 'Room' && x.statics.GameData.TotalTasks > 0, 20000);
    assert.equal(d.statics.GameData.CurrentLevel, 1);
  } finally {
    await context.close();
  }
});

// Each object of the screen with the picture it shows (null: none).
const pictures = (d) => d.objects.map((o) => [o.path, (o.components.find((c) => c.type === 'Image') || {}).sprite ?? null]);

test('with the home screen\'s package held back, the splash waits with its bar full and the home screen comes whole', { timeout: 120000 }, async () => {
  // The home screen as it is with nothing held, to compare with.
  const plain = await web.browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  let whole;
  try {
    const game = new GamePage(await plain.newPage(), 'touch');
    whole = pictures(await game.openAtHome(web.server.url));
  } finally {
    await plain.close();
  }
  assert.ok(whole.some(([p, s]) => s), 'the home screen shows pictures');

  const context = await web.browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  try {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await context.route(/\/packages\/home\.[0-9a-f]+\.bin$/, async (route) => {
      await held;
      await route.continue();
    });
    const game = new GamePage(await context.newPage(), 'touch');
    await game.open(web.server.url);
    await game.scene('Splash', 20000);
    await game.gameSeconds(2.5);  // the bar takes about one second
    let d = await game.dump();
    assert.equal(d.scene, 'Splash', 'no half-built home screen');
    assert.ok(GamePage.component(GamePage.object(d, 'Canvas/ProgressFrame/ProgressBar'), 'Image').fillAmount >= 1,
              'the bar stays full');
    assert.equal(await game.page.evaluate(() => window.Module.tidyPackages[0].name), 'home');
    release();
    d = await game.scene('Home', 20000);
    assert.deepEqual(pictures(d), whole, 'every picture of the home screen is there');
    const failed = game.logs.filter((l) => /^(pageerror|error|warning: .*(could not|no such|missing))/i.test(l));
    assert.deepEqual(failed, []);
  } finally {
    await context.close();
  }
});
