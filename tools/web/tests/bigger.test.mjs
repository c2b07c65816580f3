// Bigger text and targets in the browser, on a phone held sideways (844 x 390
// CSS pixels, three device pixels to each, the canvas holding fewer): a
// density-independent pixel is a CSS pixel whatever the canvas holds, so a
// settings row drawn 40 CSS pixels tall takes touches 48 CSS pixels tall, and
// a touch just beside its picture reaches it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { PHONE, sharedBrowser } from './browser.mjs';
import { GamePage } from './game.mjs';

const web = sharedBrowser();

const ROWS = 'Canvas/PopUps/PopUpSettings/AnimationHolder/Body/ContentHolder/';

test('with bigger text on, texts are 1.25 times and a touch beside a settings row reaches it', { timeout: 120000 }, async () => {
  const context = await web.browser.newContext(PHONE);
  const game = new GamePage(await context.newPage(), 'touch');
  try {
    await game.openAtHome(web.server.url);
    await game.gameSeconds(0.5);
    await game.tap('Canvas/BtnSettings');
    await game.gameSeconds(1);
    const labelPx = (d) => GamePage.component(GamePage.object(d, `${ROWS}RowSound/Label`), 'Text').rasterPx;
    const plain = labelPx(await game.dump());
    await game.tap(`${ROWS}RowBiggerText`);
    await game.gameSeconds(0.3);

    const d = await game.dump();
    const canvas = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { bufferW: c.width, cssW: c.getBoundingClientRect().width };
    });
    assert.ok(Math.abs(d.pixelsPerDp - canvas.bufferW / canvas.cssW) < 0.01,
              `pixels per dp ${d.pixelsPerDp}, canvas ${canvas.bufferW} px over ${canvas.cssW} CSS px`);
    assert.ok(Math.abs(labelPx(d) - plain * 1.25) <= 1.2, `label at ${labelPx(d)} px, plain ${plain} px`);
    const row = GamePage.object(d, `${ROWS}RowSound`);
    const touch = GamePage.component(row, 'Button').touchRect;
    assert.ok(row.screenRect[3] / d.pixelsPerDp < 45, `the row is drawn ${row.screenRect[3] / d.pixelsPerDp} dp tall`);
    assert.ok(touch[3] / d.pixelsPerDp >= 48 - 0.01, `touch area ${touch[3] / d.pixelsPerDp} dp tall`);

    // 22 CSS pixels below the row's centre: off its picture, inside its 48.
    const [x, y, w, h] = row.screenRect;
    const centre = await game.toPage([x + w / 2, y + h / 2]);
    const bottom = await game.toPage([x + w / 2, y + h]);
    const beside = { x: centre.x, y: centre.y + 22 };
    assert.ok(beside.y > bottom.y, 'beside the picture');
    assert.equal(d.statics.SoundManager.soundOn, 1);
    await game.press(beside);
    await game.page.waitForTimeout(80);
    await game.release(beside);
    await game.until('the sound switched off by the touch beside its row', (x2) => x2.statics.SoundManager.soundOn === 0, 5000);
  } finally {
    await context.close();
  }
});
