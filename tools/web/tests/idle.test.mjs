// A still screen costs the page (almost) nothing: the canvas is drawn only
// when the picture changes, and a hidden tab draws nothing at all.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DESKTOP, sharedBrowser } from './browser.mjs';
import { GamePage } from './game.mjs';

const web = sharedBrowser();

const kMeasureMs = 5000;

const framesDrawn = (game) => game.page.evaluate(() => window.tidy.framesDrawn());

// Frames drawn a second over kMeasureMs of the page's life.
async function framesPerSecond(game) {
  const start = await framesDrawn(game);
  const t0 = Date.now();
  await game.page.waitForTimeout(kMeasureMs);
  const drawn = (await framesDrawn(game)) - start;
  return { drawn, perSec: (1000 * drawn) / (Date.now() - t0) };
}

test('a still home screen draws at most a frame a second, and a touch is drawn at once', { timeout: 120000 }, async () => {
  const context = await web.browser.newContext(DESKTOP);
  try {
    const game = new GamePage(await context.newPage(), 'mouse');
    await game.openAtHome(web.server.url, 30000);
    await game.gameSeconds(2);  // what opens the home screen has played
    const still = await framesPerSecond(game);
    console.log(`still home screen: ${still.perSec.toFixed(2)} frames drawn a second`);
    assert.ok(still.perSec <= 1, `${still.drawn} frames drawn in ${kMeasureMs} ms of a still screen`);

    const before = await framesDrawn(game);
    await game.tap('Canvas/BtnSound');
    await game.gameSeconds(0.2);
    assert.ok((await framesDrawn(game)) > before, 'a touch is drawn');
  } finally {
    await context.close();
  }
});

test('a room in play draws as its clock ticks, and nothing once its tab is hidden', { timeout: 120000 }, async () => {
  const context = await web.browser.newContext(DESKTOP);
  try {
    const game = new GamePage(await context.newPage(), 'mouse');
    await game.open(`${web.server.url}?room=3&seed=1`);
    await game.until('room 3 in play', (d) => d.scene === 'Room' && d.statics.GameData.TotalTasks > 0, 30000);
    await game.gameSeconds(3);  // the start pause is over, the countdown runs
    const playing = await framesPerSecond(game);
    console.log(`room in play, nothing touched: ${playing.perSec.toFixed(2)} frames drawn a second`);
    assert.ok(playing.drawn > 0, 'the countdown is drawn');

    // Another tab in front: this one is hidden. A headless browser may keep
    // a background tab visible and its animation frames coming; the page is
    // then told it is hidden as a browser tells it, and the game must draw
    // nothing although the browser still gives it animation frames.
    const other = await context.newPage();
    await other.bringToFront();
    let how = 'background tab';
    if ((await game.page.evaluate(() => document.visibilityState)) !== 'hidden') {
      how = 'page told it is hidden';
      await game.page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
    }
    await game.page.waitForTimeout(500);  // the hidden state has been heard
    await game.page.evaluate(() => {
      window.rafsSeen = 0;
      const tick = () => { window.rafsSeen++; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    const hidden = await framesPerSecond(game);
    const rafs = await game.page.evaluate(() => window.rafsSeen);
    console.log(`${how}: ${hidden.perSec.toFixed(2)} frames drawn a second (${rafs} animation frames given to the page)`);
    assert.equal(hidden.drawn, 0, 'a hidden tab draws nothing');
  } finally {
    await context.close();
  }
});
