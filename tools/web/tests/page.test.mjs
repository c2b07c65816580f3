// The page around the game: the back gesture and Escape, the simulated
// adverts, a damaged save, a phone held upright, and a browser without
// WebAssembly.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { DESKTOP, PHONE, repo, sharedBrowser } from './browser.mjs';
import { GamePage } from './game.mjs';

const outDir = path.join(process.env.TIDY_WEB_TEST_OUT || path.join(repo, 'build-web/test-output'), 'page');
mkdirSync(outDir, { recursive: true });

const web = sharedBrowser();

async function phoneGame(device = PHONE) {
  const context = await web.browser.newContext(device);
  return { context, game: new GamePage(await context.newPage(), 'touch') };
}

test('the back gesture and Escape are the back key; the simulated advert plays in the page', { timeout: 120000 }, async () => {
  const { context, game } = await phoneGame();
  try {
    await game.openAtHome(`${web.server.url}?ads=showSec=1`);
    await game.gameSeconds(0.5);
    // Browsers take a page's own history entry only after a touch. Each
    // touch is one press and one click: no mouse events made up from it.
    await game.tap('Canvas/BtnSound');
    await game.gameSeconds(0.2);
    assert.equal((await game.dump()).statics.SoundManager.soundOn, 0, 'one tap switched the sound off once');
    await game.tap('Canvas/BtnSound');
    await game.gameSeconds(0.2);
    assert.equal((await game.dump()).statics.SoundManager.soundOn, 1);
    const url = game.page.url();
    await game.page.goBack();
    // Back on the home screen shows the exit advert of the first network.
    const advertUp = (x) => x.objects.some((o) => o.name === 'AdvertPanel' && o.active);
    let d = await game.until('the exit advert', advertUp, 5000);
    assert.equal(game.page.url(), url, 'the page stays');
    await game.gameSeconds(1.2);  // its countdown
    await game.tap('AdvertPanel/Close');
    d = await game.until('the advert closed', (x) => !advertUp(x), 5000);
    assert.equal(d.scene, 'Home');

    await game.tap('Canvas/BtnPlay');
    await game.scene('Map');
    await game.gameSeconds(0.5);
    await game.page.keyboard.press('Escape');
    d = await game.until('the leave question', (x) => x.statics.MenuManager.activeMenu !== '', 5000);
    assert.equal(d.statics.MenuManager.activeMenu, 'PopUpAreYouSure');
    assert.equal(d.scene, 'Map');
  } finally {
    await context.close();
  }
});

test('a saved store that cannot be read loads as empty, and the console says so', { timeout: 120000 }, async () => {
  const { context, game } = await phoneGame();
  try {
    await game.openAtHome(web.server.url);
    assert.match(await game.savedSettings(), /^i appStartedNumber 1$/m);
    // Garble the saved file and drop its backup behind the game's back.
    await game.page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/save');
      open.onsuccess = () => {
        const tx = open.result.transaction('FILE_DATA', 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        store.delete('/save/settings.txt.bak');
        const get = store.get('/save/settings.txt');
        get.onsuccess = () => {
          const entry = get.result;
          entry.contents = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0, 1, 0xff, 0x0a]);
          store.put(entry, '/save/settings.txt');
        };
        tx.oncomplete = () => { open.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
      open.onerror = () => reject(open.error);
    }));
    game.logs.length = 0;
    await game.page.reload();
    await game.page.waitForFunction(() => window.tidy.ready, null, { timeout: 60000 });
    await game.scene('Home', 20000);
    assert.match(await game.savedSettings(), /^i appStartedNumber 1$/m, 'counted from an empty store again');
    const said = game.logs.filter((l) => /Settings: .*starting with empty settings/.test(l));
    assert.equal(said.length, 1, game.logs.join('\n'));
    assert.match(said[0], /^warning: /);
    assert.deepEqual(game.logs.filter((l) => /^(error|pageerror)/.test(l)), []);
  } finally {
    await context.close();
  }
});

test('held upright, a phone shows the game letterboxed with a hint to turn it', { timeout: 120000 }, async () => {
  const upright = { ...PHONE, viewport: { width: 390, height: 844 } };
  const { context, game } = await phoneGame(upright);
  try {
    await game.openAtHome(web.server.url);
    const look = await game.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const hint = document.getElementById('hint');
      return { w: r.width, h: r.height, top: r.top, hint: getComputedStyle(hint).display, text: hint.textContent,
               scroll: document.scrollingElement.scrollHeight };
    });
    assert.equal(look.w, 390);
    assert.ok(Math.abs(look.h - 390 * 9 / 16) < 1, `a landscape strip, not ${look.h} px tall`);
    assert.ok(Math.abs(look.top - (844 - look.h) / 2) < 1, 'in the middle');
    assert.equal(look.hint, 'block');
    assert.match(look.text, /Turn your phone/);
    assert.ok(look.scroll <= 844, 'nothing to scroll');
    await game.page.screenshot({ path: path.join(outDir, 'upright.png') });

    // Turned sideways, the game fills the screen and the hint goes.
    await game.page.setViewportSize({ width: 844, height: 390 });
    await game.page.waitForFunction(() => {
      const c = document.getElementById('canvas');
      return Math.abs(c.width / c.height - 844 / 390) < 0.01 && c.width > 844;
    }, null, { timeout: 5000 });
    assert.equal(await game.page.evaluate(() => getComputedStyle(document.getElementById('hint')).display), 'none');
    const d = await game.dump();
    assert.equal(d.scene, 'Home', 'still playing');
  } finally {
    await context.close();
  }
});

test('drawn in software, the canvas holds about 1 MP and the screen shows it whole; ?maxpixels sets the limit', { timeout: 120000 }, async () => {
  // This headless chromium draws WebGL in software (SwiftShader).
  const cases = [
    { device: PHONE, query: '', limit: 1e6 },                               // 2532x1170 held to 1 MP
    { device: PHONE, query: '?maxpixels=99999999', limit: 99999999, size: [2532, 1170] },  // every device pixel
    { device: DESKTOP, query: '', limit: 1e6, size: [1280, 720] },          // 0.92 MP: under the limit, as it is
  ];
  const playAt = [];
  for (const { device, query, limit, size } of cases) {
    const { context, game } = await phoneGame(device);
    try {
      const d = await game.openAtHome(web.server.url + query);
      const view = await game.page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, limit: window.tidy.maxPixels };
      });
      const what = `${JSON.stringify(view)} with "${query}"`;
      assert.equal(view.limit, limit, what);
      assert.deepEqual([view.cssW, view.cssH], [device.viewport.width, device.viewport.height], 'fills the screen: ' + what);
      if (size) assert.deepEqual([view.w, view.h], size, what);
      const pixels = view.w * view.h;
      assert.ok(pixels <= limit && pixels > 0.99 * Math.min(limit, size ? size[0] * size[1] : limit), what);
      assert.ok(Math.abs(view.w / view.h - view.cssW / view.cssH) < 0.01, 'the shape of the screen: ' + what);
      // The game lays out in the pixels it draws: a button sits at the same
      // place of the picture whatever their number.
      const [x, y] = GamePage.object(d, 'Canvas/BtnPlay').screen;
      if (device === PHONE) playAt.push([x / view.w, y / view.h]);
    } finally {
      await context.close();
    }
  }
  assert.ok(Math.abs(playAt[0][0] - playAt[1][0]) < 0.005 && Math.abs(playAt[0][1] - playAt[1][1]) < 0.005, JSON.stringify(playAt));
});

test('a browser without WebAssembly gets a line saying so', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    await context.addInitScript(() => { delete window.WebAssembly; });
    const page = await context.newPage();
    await page.goto(web.server.url);
    await page.waitForSelector('#error', { state: 'visible', timeout: 5000 });
    assert.match(await page.textContent('#error'), /no WebAssembly/);
  } finally {
    await context.close();
  }
});
