// The game in a real browser, once on a phone held sideways by touch and
// once on a desktop with the mouse: launched, played from the home screen
// into room 1 and through the tutorial's four lessons, the finished tutorial
// kept over a reload; and the picture after the lessons matches the desktop
// build's at the same moment.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { DESKTOP, PHONE, repo, sharedBrowser } from './browser.mjs';
import { comparePngs, desktopScreenshot } from './compare.mjs';
import { GamePage, playTutorial } from './game.mjs';

const SEED = 7;
const outRoot = process.env.TIDY_WEB_TEST_OUT || path.join(repo, 'build-web/test-output');

const web = sharedBrowser();

// A fresh profile (no saved progress) on the device; the page's console is
// kept in the test's output folder.
async function withGame(name, device, input, play) {
  const outDir = path.join(outRoot, name);
  mkdirSync(outDir, { recursive: true });
  const context = await web.browser.newContext(device);
  const game = new GamePage(await context.newPage(), input);
  try {
    await play(game, outDir, context);
    const errors = game.logs.filter((l) => /^(pageerror|requestfailed|http [45]|error)/.test(l));
    assert.deepEqual(errors, [], 'the page logged errors');
    // The game's own warnings (the console's "warning" with the log's own
    // level in front): none in normal play.
    assert.deepEqual(game.logs.filter((l) => /^warning: warning: /.test(l)), [], 'the game logged warnings');
  } finally {
    writeFileSync(path.join(outDir, 'console.txt'), game.logs.join('\n') + '\n');
    await context.close();
  }
}

async function homeToRoom1(game) {
  await game.scene('Home', 20000);
  await game.gameSeconds(0.5);  // the home screen has faded in
  await game.tap('Canvas/BtnPlay');
  await game.scene('Map');
  await game.gameSeconds(0.5);
  await game.tap('Canvas/Rooms/ButtonPlayRoom1');
  return game.scene('Room');
}

async function firstVisitKeptOverReload(game) {
  await game.openAtHome(web.server.url);
  // Sound held back as a visitor's browser does before any gesture (a
  // headless browser lets pages play at once): the first touch or click
  // must bring it back.
  await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await game.audioState(), 'suspended');
  let d = await homeToRoom1(game);
  assert.equal(await game.audioState(), 'running', 'sound plays from the first touch or click on');
  assert.equal(d.statics.Tutorial.bTutorial, true, 'a first-time player gets the tutorial');

  d = (await playTutorial(game)).dump;
  assert.equal(d.statics.GameData.TutorialShown, 1);
  assert.equal(d.statics.GameData.HintsLeft, 3, "the tutorial's hint is free");
  assert.match(await game.savedSettings(), /^i TUTORIAL 1$/m, 'in the browser storage at once');

  await game.page.reload();
  await game.page.waitForFunction(() => window.tidy.ready, null, { timeout: 60000 });
  assert.match(await game.savedSettings(), /^i TUTORIAL 1$/m);
  d = await homeToRoom1(game);
  assert.equal(d.statics.GameData.TutorialShown, 1, 'read back from the store');
  await game.gameSeconds(0.5);
  d = await game.dump();
  assert.equal(d.statics.Tutorial.bTutorial, false, 'no tutorial the second time');
}

// Room 1 opened straight away with a seed places every item as the desktop
// build does with that seed; the menus before it would draw numbers as the
// frames fall, which differ from browser to desktop.
async function samePictureAsTheDesktop(game, outDir) {
  await game.open(`${web.server.url}?room=1&seed=${SEED}`);
  const { paths } = await playTutorial(game);
  await game.gameSeconds(1);
  const webShot = await game.page.screenshot();
  writeFileSync(path.join(outDir, 'web.png'), webShot);
  const [widthPx, heightPx] = await game.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height];
  });
  const deskShot = desktopScreenshot({ widthPx, heightPx, seed: SEED, outDir, paths });
  const scratch = await game.page.context().newPage();
  const share = await comparePngs(scratch, webShot, deskShot, path.join(outDir, 'diff.png'));
  await scratch.close();
  writeFileSync(path.join(outDir, 'compare.txt'), `${(share * 100).toFixed(3)} % of the sample pixels differ clearly\n`);
  assert.ok(share < 0.03, `${(share * 100).toFixed(2)} % of the picture differs from the desktop's (see ${outDir})`);
}

const only = process.env.TIDY_WEB_ONLY;  // 'phone' or 'desktop': one device while working on it
for (const [device, settings, input] of [['phone', PHONE, 'touch'], ['desktop', DESKTOP, 'mouse']].filter((x) => !only || x[0] === only)) {
  describe(`on a ${device === 'phone' ? 'phone held sideways (844x390 CSS px at 3x, touch)' : 'desktop (1280x720, mouse)'}`, () => {
    test('home, map, room 1, the four lessons, and a reload keeps "TUTORIAL"', { timeout: 240000 }, () =>
      withGame(`${device}-first-visit`, settings, input, firstVisitKeptOverReload));
    test('after the lessons the picture is the desktop build\'s', { timeout: 240000 }, () =>
      withGame(`${device}-picture`, settings, input, samePictureAsTheDesktop));
  });
}
