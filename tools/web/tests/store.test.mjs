// Two tabs of the game in one browser profile share one saved store: a
// change made in either survives the other's saves, and each tab shows what
// the other changed without being loaded again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { PHONE, sharedBrowser } from './browser.mjs';
import { GamePage } from './game.mjs';

const web = sharedBrowser();

const ROWS = 'Canvas/PopUps/PopUpSettings/AnimationHolder/Body/ContentHolder/';
const switches = (d) => ({ sound: d.statics.SoundManager.soundOn, music: d.statics.SoundManager.musicOn });

test('two pages keep both changes: sound off in one, music off in the other', { timeout: 180000 }, async () => {
  const context = await web.browser.newContext(PHONE);
  // Pages of one context are tabs: the one in front runs, the others wait
  // hidden, as on a phone.
  const a = new GamePage(await context.newPage(), 'touch');
  try {
    await a.openAtHome(web.server.url);
    const b = new GamePage(await context.newPage(), 'touch');
    await b.openAtHome(web.server.url);
    await b.gameSeconds(0.5);
    assert.deepEqual(switches(await b.dump()), { sound: 1, music: 1 });

    await a.page.bringToFront();
    await a.gameSeconds(0.5);
    await a.tap('Canvas/BtnSound');
    assert.match(await a.savedSettings(), /^i SoundOn 0$/m);
    // b hears of a's save and shows it when it is in front again.
    await b.page.bringToFront();
    await b.until('the sound switched off in the other tab too', (d) => switches(d).sound === 0, 5000);

    await b.tap('Canvas/BtnSettings');
    await b.gameSeconds(1);
    await b.tap(`${ROWS}RowMusic`);
    await b.until('the music switched off', (d) => switches(d).music === 0, 5000);
    const saved = await b.savedSettings();
    assert.match(saved, /^i SoundOn 0$/m, saved);
    assert.match(saved, /^i MusicOn 0$/m, saved);
    await a.page.bringToFront();
    await a.until('the music switched off in the first tab too', (d) => switches(d).music === 0, 5000);
    assert.deepEqual(switches(await a.dump()), { sound: 0, music: 0 });

    // A tab opened now starts with both.
    const c = new GamePage(await context.newPage(), 'touch');
    await c.openAtHome(web.server.url);
    assert.deepEqual(switches(await c.dump()), { sound: 0, music: 0 });
    for (const g of [a, b, c]) assert.deepEqual(g.logs.filter((l) => /^(error|pageerror)/.test(l)), []);
  } finally {
    await context.close();
  }
});
