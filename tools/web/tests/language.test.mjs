// The player's language in the browser: the first start takes it from the
// browser's own languages (navigator.languages), and one chosen in the
// settings is still there after the page is loaded again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { PHONE, sharedBrowser } from './browser.mjs';
import { GamePage } from './game.mjs';

const web = sharedBrowser();

const ROWS = 'Canvas/PopUps/PopUpSettings/AnimationHolder/Body/ContentHolder/';
const LIST = 'Canvas/PopUps/PopUpLanguage/AnimationHolder/Body/ContentHolder/';

async function settingsLabels(game) {
  await game.tap('Canvas/BtnSettings');
  await game.gameSeconds(1);
  const d = await game.dump();
  const label = (row) => GamePage.component(GamePage.object(d, `${ROWS}${row}/Label`), 'Text').text;
  return { sound: label('RowSound'), language: label('RowLanguage') };
}

test('a German browser starts the game in German; French chosen in the settings survives a reload', { timeout: 180000 }, async () => {
  const context = await web.browser.newContext({ ...PHONE, locale: 'de-DE' });
  const game = new GamePage(await context.newPage(), 'touch');
  try {
    await game.openAtHome(web.server.url);
    await game.gameSeconds(0.5);
    assert.deepEqual(await settingsLabels(game), { sound: 'Ton', language: 'Deutsch' });

    await game.tap(`${ROWS}RowLanguage`);
    await game.gameSeconds(1);
    await game.tap(`${LIST}Language_fr`);
    await game.until('the French texts', (d) =>
      GamePage.component(GamePage.object(d, `${ROWS}RowSound/Label`), 'Text').text === 'Son', 5000);
    await game.gameSeconds(0.5);  // the page saves the store at the end of the frame that changed it

    await game.page.reload();
    await game.page.waitForFunction(() => window.tidy.ready, null, { timeout: 60000 });
    await game.scene('Home', 20000);
    await game.gameSeconds(0.5);
    assert.deepEqual(await settingsLabels(game), { sound: 'Son', language: 'Français' });
    assert.deepEqual(game.logs.filter((l) => /^(error|pageerror)/.test(l)), []);
  } finally {
    await context.close();
  }
});

test('a browser in a language the game lacks starts it in English', { timeout: 120000 }, async () => {
  const context = await web.browser.newContext({ ...PHONE, locale: 'ja-JP' });
  const game = new GamePage(await context.newPage(), 'touch');
  try {
    await game.openAtHome(web.server.url);
    await game.gameSeconds(0.5);
    assert.deepEqual(await settingsLabels(game), { sound: 'Sound', language: 'English' });
  } finally {
    await context.close();
  }
});
