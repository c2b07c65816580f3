// A new version of the site, published while a player is in a room: it
// installs in the background, the room plays on in the version it began
// with (and so does a page opened meanwhile beside it), and the next start
// with no other page open runs the new version.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { PHONE, sharedBrowser, siteDir, startServer } from './browser.mjs';
import { GamePage } from './game.mjs';

const web = sharedBrowser();
const MARK = '<meta name="tidy-version-mark" content="2">';

// The site again, as its next version: index.html changed, sw.js listing
// the new hash and naming a new version.
function publishNextVersion(dir) {
  const indexPath = path.join(dir, 'index.html');
  const index = readFileSync(indexPath, 'utf8').replace('<head>', `<head>\n${MARK}`);
  writeFileSync(indexPath, index);
  const hash = createHash('sha256').update(index).digest('hex').slice(0, 16);
  const swPath = path.join(dir, 'sw.js');
  const sw = readFileSync(swPath, 'utf8');
  const next = sw.replace(/"index\.html": "[0-9a-f]{16}"/, `"index.html": "${hash}"`)
    .replace(/const VERSION = PREFIX \+ '([0-9a-f]{16})'/, "const VERSION = PREFIX + 'next$1'");
  assert.notEqual(next, sw, 'sw.js has the file list and version build.sh writes');
  writeFileSync(swPath, next);
}

// The page's version once the game runs (a reload may come first).
async function startedVersion(page) {
  const end = Date.now() + 30000;
  while (Date.now() < end) {
    try {
      const v = await page.evaluate(() => window.tidy && window.tidy.ready &&
        (document.querySelector('meta[name="tidy-version-mark"]') ? 2 : 1));
      if (v) return v;
    } catch { /* the page reloaded under us */ }
    await page.waitForTimeout(100);
  }
  assert.fail('the game did not start');
}
const waitingWorker = () => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting));

test('a new version takes effect at the next start, never in the middle of a room', { timeout: 240000 }, async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'tidy-site-'));
  cpSync(siteDir, dir, { recursive: true });
  for (const f of readdirSync(dir)) if (f.endsWith('.gz')) unlinkSync(path.join(dir, f));  // served fresh
  const server = await startServer(dir);
  const context = await web.browser.newContext(PHONE);
  try {
    // A first visit: the worker of version 1 keeps the first download.
    let game = new GamePage(await context.newPage(), 'touch');
    await game.openAtHome(server.url);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    await game.page.close();

    // In room 1 of version 1 when version 2 is published.
    const inRoom = new GamePage(await context.newPage(), 'touch');
    await inRoom.open(`${server.url}?room=1&seed=1`);
    await inRoom.until('room 1 built', (d) => d.scene === 'Room' && d.statics.GameData.TotalTasks > 0, 30000);
    await inRoom.page.evaluate(() => { window.tidyBeforeUpdate = true; });
    publishNextVersion(dir);
    await inRoom.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await inRoom.page.waitForFunction(waitingWorker, null, { timeout: 30000, polling: 100 });

    // A second page started meanwhile plays version 1 too: the room beside
    // it belongs to that version.
    const beside = new GamePage(await context.newPage(), 'touch');
    await beside.page.goto(server.url);
    assert.equal(await startedVersion(beside.page), 1);
    await beside.scene('Home', 20000);
    assert.ok(await beside.page.evaluate(waitingWorker), 'version 2 still waits');

    // The room was never left, reloaded or switched over.
    const before = (await inRoom.dump()).time;
    await inRoom.gameSeconds(1);
    const d = await inRoom.dump();
    assert.equal(d.scene, 'Room');
    assert.ok(d.time > before);
    assert.equal(await inRoom.page.evaluate(() => window.tidyBeforeUpdate === true &&
      !document.querySelector('meta[name="tidy-version-mark"]')), true);
    await beside.page.close();
    await inRoom.page.close();

    // The next start, alone: version 2, and only its files are kept.
    game = new GamePage(await context.newPage(), 'touch');
    await game.page.goto(server.url);
    assert.equal(await startedVersion(game.page), 2);
    await game.scene('Home', 20000);
    const kept = await game.page.evaluate(() => caches.keys());
    assert.deepEqual(kept.filter((k) => k.startsWith('tidy-rooms-')).map((k) => k.includes('next')), [true]);
    assert.deepEqual(game.logs.filter((l) => /^(pageerror|error)/.test(l)), []);
  } finally {
    await context.close();
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
