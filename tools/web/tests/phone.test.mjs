// The page as a phone player meets it around the game: back gestures, the
// page hidden behind another app, the notch and rounded corners, and a touch
// the browser cancels.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { PHONE, sharedBrowser } from './browser.mjs';
import { GamePage } from './game.mjs';

const web = sharedBrowser();

const errors = (game) => game.logs.filter((l) => /^(error|pageerror)|Ignored attempt/.test(l));
const popUpUp = (d, name) => d.objects.some((o) => o.name === name && o.active);

test('back, back is the back key twice for as long as the game is open; the page stays', { timeout: 120000 }, async () => {
  const context = await web.browser.newContext(PHONE);
  const game = new GamePage(await context.newPage(), 'touch');
  try {
    await game.openAtHome(web.server.url);
    await game.gameSeconds(0.5);
    await game.tap('Canvas/BtnPlay');  // the only touch of the test
    await game.scene('Map');
    await game.gameSeconds(0.5);
    const url = game.page.url();

    await game.page.goBack();
    await game.until('the leave question', (d) => d.statics.MenuManager.activeMenu === 'PopUpAreYouSure', 5000);
    await game.gameSeconds(2.5);  // the back key rests 2 s after each press
    await game.page.goBack();
    let d = await game.until('the leave question closed', (x) => x.statics.MenuManager.activeMenu === '', 5000);
    assert.equal(d.scene, 'Map');
    await game.gameSeconds(2.5);
    await game.page.goBack();  // nothing is left for the back key on the map
    await game.gameSeconds(0.5);
    d = await game.dump();
    assert.equal(d.scene, 'Map');
    assert.equal(game.page.url(), url, 'the page stays');
    assert.equal(await game.page.evaluate(() => window.tidy.ended), false);
    assert.deepEqual(errors(game), []);
  } finally {
    await context.close();
  }
});

// The tutorial (first room) refuses the pause pop-up, as its own pause
// button does: the stored store says it is done.
async function seedFinishedTutorial(game) {
  await game.savedSettings();
  await game.page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onsuccess = () => {
      const tx = open.result.transaction('FILE_DATA', 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const get = store.get('/save/settings.txt');
      get.onsuccess = () => {
        const entry = get.result;
        entry.contents = new TextEncoder().encode(new TextDecoder().decode(entry.contents) + 'i TUTORIAL 1\n');
        store.put(entry, '/save/settings.txt');
      };
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
    open.onerror = () => reject(open.error);
  }));
}

// What the browser does when another app or tab comes in front. (Headless
// chromium keeps every tab visible, so the test says it for the browser.)
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page pauses the room and is silent until it is shown again', { timeout: 120000 }, async () => {
  const context = await web.browser.newContext(PHONE);
  const game = new GamePage(await context.newPage(), 'touch');
  try {
    await game.openAtHome(web.server.url);
    await seedFinishedTutorial(game);
    await game.page.goto(`${web.server.url}?room=2`);
    await game.page.waitForFunction(() => window.tidy.ready, null, { timeout: 60000 });
    await game.scene('Room', 20000);
    await game.page.keyboard.press('Shift');  // a key press lets the sound start
    let d = await game.until('play under way', (x) => !x.statics.RoomScene.bPause, 5000);
    assert.equal(d.statics.Tutorial.bTutorial, false);
    assert.equal(await game.audioState(), 'running');

    await setHidden(game.page, true);
    d = await game.dump();
    assert.equal(d.statics.RoomScene.bPause, true, 'paused the moment the page was hidden');
    assert.equal(await game.audioState(), 'suspended');

    await setHidden(game.page, false);
    d = await game.until('the pause pop-up', (x) => popUpUp(x, 'PopUpPause'), 5000);
    const timeLeft = d.statics.GameData.TimeLeft;
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
    await game.gameSeconds(2);
    d = await game.dump();
    assert.equal(d.statics.RoomScene.bPause, true, 'the player resumes it, not the page');
    assert.equal(d.statics.GameData.TimeLeft, timeLeft, 'the countdown stands');
    assert.deepEqual(errors(game), []);
  } finally {
    await context.close();
  }
});

test('the buttons keep clear of a notch and rounded corners', { timeout: 120000 }, async () => {
  const context = await web.browser.newContext(PHONE);
  const page = await context.newPage();
  const game = new GamePage(page, 'touch');
  const insets = { top: 0, left: 47, right: 47, bottom: 21 };  // a phone held sideways
  try {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await game.openAtHome(web.server.url);
    await game.gameSeconds(0.5);
    const canvas = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, right: innerWidth - r.right, bottom: innerHeight - r.bottom };
    });
    assert.deepEqual(canvas, insets, 'the canvas fills what the insets leave');
    const clear = async (scene) => {
      const buttons = (await game.dump()).objects.filter((o) => o.active && o.components.some((c) => c.type === 'Button'));
      assert.ok(buttons.length > 3, `buttons on ${scene}`);
      for (const b of buttons) {
        const p = await game.toPage(b.screen);
        assert.ok(p.x >= insets.left && p.x <= PHONE.viewport.width - insets.right && p.y <= PHONE.viewport.height - insets.bottom,
                  `${scene}: ${b.path} at ${JSON.stringify(p)} lies under the notch or a corner`);
      }
    };
    await clear('Home');
    await game.tap('Canvas/BtnPlay');
    await game.scene('Map');
    await game.gameSeconds(0.5);
    await clear('Map');
  } finally {
    await context.close();
  }
});

test('a touch the browser cancels clicks nothing, prints nothing in the console, and the next touch is taken', { timeout: 120000 }, async () => {
  const context = await web.browser.newContext(PHONE);
  const game = new GamePage(await context.newPage(), 'touch');
  try {
    await game.openAtHome(web.server.url);
    await game.gameSeconds(0.5);
    // Cancelled over the sound button: SDL hears a lift there, yet no click.
    await game.touch('touchStart', [await game.where('Canvas/BtnSound')]);
    await game.gameSeconds(0.2);
    await game.touch('touchCancel', []);
    await game.gameSeconds(0.5);
    assert.equal((await game.dump()).statics.SoundManager.soundOn, 1);
    await game.tap('Canvas/BtnSound');
    await game.until('the sound button answered', (x) => x.statics.SoundManager.soundOn === 0, 5000);
    assert.deepEqual(errors(game), []);
  } finally {
    await context.close();
  }
});
