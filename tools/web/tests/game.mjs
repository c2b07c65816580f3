// Playing the game's page the way a player does, by touch or by mouse, with
// positions and state read from the world dump the page exposes
// (window.tidy.dump(), the same JSON as the desktop's --dump).
import assert from 'node:assert/strict';

export class GamePage {
  // input: 'touch' (a phone: finger events only) or 'mouse'.
  constructor(page, input) {
    this.page = page;
    this.input = input;
    this.logs = [];
    page.on('console', (m) => this.logs.push(`${m.type()}: ${m.text()}`));
    page.on('requestfailed', (r) => this.logs.push(`requestfailed: ${r.url()}`));
    page.on('response', (r) => { if (r.status() >= 400) this.logs.push(`http ${r.status()}: ${r.url()}`); });
    page.on('pageerror', (e) => this.logs.push(`pageerror: ${e.message}`));
  }

  async open(url, timeoutMs = 60000) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.tidy && (window.tidy.ready || window.tidy.error), null,
                                    { timeout: timeoutMs });
    const error = await this.page.evaluate(() => window.tidy.error);
    assert.equal(error, '', `the page reports: ${error}`);
  }

  // Opens the page and waits until the home screen is up; returns its dump.
  async openAtHome(url, timeoutMs = 20000) {
    await this.open(url);
    return this.scene('Home', timeoutMs);
  }

  dump() { return this.page.evaluate(() => window.tidy.dump()); }

  // Polls the dump until check(dump) is true; fails with what was last seen.
  async until(what, check, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    let d = null;
    while (Date.now() < end) {
      d = await this.dump();
      if (d && check(d)) return d;
      await this.page.waitForTimeout(50);
    }
    assert.fail(`timed out waiting for ${what}; scene ${d && d.scene}, statics ${JSON.stringify(d && d.statics)}\n` +
                this.logs.slice(-20).join('\n'));
  }
  scene(name, timeoutMs) { return this.until(`scene ${name}`, (d) => d.scene === name, timeoutMs); }
  phase(n, timeoutMs) {
    return this.until(`tutorial phase ${n}`, (d) => d.statics.Tutorial.TutorialPhase === n, timeoutMs);
  }
  // Game seconds pass on the page's clock (the dump's time), not the test's.
  async gameSeconds(sec) {
    const start = (await this.dump()).time;
    await this.until(`${sec} s of game time`, (d) => d.time >= start + sec);
  }

  static object(dump, path) {
    const o = dump.objects.find((x) => x.path === path);
    assert.ok(o, `no object ${path} in scene ${dump.scene}`);
    return o;
  }
  static component(obj, type) {
    const c = obj.components.find((x) => x.type === type);
    assert.ok(c, `${obj.path} has no ${type}`);
    return c;
  }

  // A point of the game's view (pixels of the drawing buffer) in page CSS
  // pixels: the canvas may be letterboxed and its buffer has the device's
  // pixel ratio.
  async toPage([x, y]) {
    const box = await this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, sx: r.width / c.width, sy: r.height / c.height };
    });
    return { x: box.left + x * box.sx, y: box.top + y * box.sy };
  }
  async where(path) {
    return this.toPage(GamePage.object(await this.dump(), path).screen);
  }

  // ---- input, as a player gives it: press, some frames, release.
  async touch(type, points) {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  async press(p) {
    if (this.input === 'touch') await this.touch('touchStart', [p]);
    else { await this.page.mouse.move(p.x, p.y); await this.page.mouse.down(); }
  }
  async moveTo(p) {
    if (this.input === 'touch') await this.touch('touchMove', [p]);
    else await this.page.mouse.move(p.x, p.y);
  }
  async release(p) {
    if (this.input === 'touch') await this.touch('touchEnd', []);
    else { await this.page.mouse.move(p.x, p.y); await this.page.mouse.up(); }
  }
  async tap(path) {
    const p = await this.where(path);
    await this.press(p);
    await this.page.waitForTimeout(80);
    await this.release(p);
    await this.page.waitForTimeout(80);
  }
  // A drag in a straight line over about durationMs, a move every frame.
  async drag(fromPath, toPath, durationMs = 400) {
    const a = await this.where(fromPath);
    const b = await this.where(toPath);
    await this.press(a);
    await this.page.waitForTimeout(50);
    const steps = Math.max(4, Math.round(durationMs / 20));
    for (let i = 1; i <= steps; ++i) {
      await this.moveTo({ x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps });
      await this.page.waitForTimeout(20);
    }
    await this.page.waitForTimeout(60);
    await this.release(b);
    await this.page.waitForTimeout(80);
  }

  // The state of the page's sound output ('suspended' until a gesture).
  audioState() {
    return this.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  }

  // The settings file as the browser's storage (IndexedDB) holds it, once
  // every save has been written there.
  async savedSettings() {
    await this.page.waitForFunction(() => !window.tidy.saving(), null, { timeout: 10000 });
    return this.page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/save');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(''); return; }
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/settings.txt');
        get.onerror = () => reject(get.error);
        get.onsuccess = () => {
          db.close();
          resolve(get.result ? new TextDecoder().decode(get.result.contents) : '');
        };
      };
    }));
  }
}

// The first room's four lessons, played as the tutorial asks: the duster
// over a cobweb, a tap on the blanket, the candle dragged to the dresser,
// then the hint button. Returns the last dump and the objects it used.
export async function playTutorial(game) {
  let d = await game.phase(2, 20000);
  // The lessons' objects, as the tutorial names them now (it picks the
  // cobweb at random, and moves on to others later).
  const tut = GamePage.component(GamePage.object(d, 'Main Camera'), 'Tutorial');
  const paths = { duster: tut.lessonTool, cobweb: `${tut.toolLessonEnd}/Cobweb`, blanket: `${tut.tapLessonStart}/Blanket_A`,
                  candle: `${tut.dragLessonStart}/Candle`, candleEnd: tut.dragLessonEnd, hint: tut.btnHints };
  await game.gameSeconds(0.5);  // the duster is back in its slot
  await game.drag(paths.duster, paths.cobweb);
  await game.until('the tool lesson passed', (x) => x.statics.Tutorial.TutorialPhase >= 3, 3000);

  await game.phase(4, 8000);
  await game.tap(paths.blanket);
  await game.until('the tap lesson passed', (x) => x.statics.Tutorial.TutorialPhase >= 5, 3000);

  await game.phase(7, 15000);
  await game.drag(paths.candle, paths.candleEnd);
  await game.until('the drag lesson passed', (x) => x.statics.Tutorial.TutorialPhase >= 8, 3000);

  await game.phase(9, 8000);
  await game.gameSeconds(0.7);  // the candle has settled
  await game.tap(paths.hint);
  await game.until('the hint lesson passed', (x) => x.statics.Tutorial.TutorialPhase >= 10, 3000);

  d = await game.until('the tutorial over', (x) => !x.statics.Tutorial.bTutorial, 10000);
  return { dump: d, paths };
}
