// The same moment of play on the desktop build, and a tolerant comparison
// of two screenshots.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { repo } from './browser.mjs';

export const desktopBinary = process.env.TIDY_DESKTOP_BINARY || path.join(repo, 'build/tidy-rooms');

// Opens room 1 and plays the four lessons on the desktop build's virtual
// clock, at the page's view size and seed, and writes a screenshot one
// second after the tutorial ends. paths: the objects the page used.
export function desktopScreenshot({ widthPx, heightPx, seed, paths, outDir }) {
  if (!existsSync(desktopBinary)) throw new Error(`no desktop build at ${desktopBinary}: run ./test or ./play first`);
  if (/\s/.test(outDir)) throw new Error(`the output folder may hold no spaces: ${outDir}`);
  mkdirSync(outDir, { recursive: true });
  const shot = path.join(outDir, 'desktop.png');
  const script = [
    'wait 1', 'expect scene name == Room',
    'wait 3', 'expect statics Tutorial.TutorialPhase == 2', 'wait 0.5',
    `drag @${paths.duster} @${paths.cobweb} 0.4`, 'expect statics Tutorial.TutorialPhase >= 3',
    'wait 4', 'expect statics Tutorial.TutorialPhase == 4',
    `tap @${paths.blanket}`, 'expect statics Tutorial.TutorialPhase >= 5',
    'wait 9', 'expect statics Tutorial.TutorialPhase == 7',
    `drag @${paths.candle} @${paths.candleEnd} 0.4`, 'expect statics Tutorial.TutorialPhase >= 8',
    'wait 4', 'expect statics Tutorial.TutorialPhase == 9', 'wait 0.7',
    `tap @${paths.hint}`, 'expect statics Tutorial.TutorialPhase >= 10',
    'wait 6', 'expect statics Tutorial.bTutorial == false', 'wait 1',
    `screenshot ${shot}`,
  ].join('\n') + '\n';
  rmSync(shot, { force: true });
  const scriptFile = path.join(outDir, 'desktop.script');
  writeFileSync(scriptFile, script);
  const dataDir = path.join(outDir, 'desktop-data');
  rmSync(dataDir, { recursive: true, force: true });  // a first-time player, as in the page
  execFileSync(desktopBinary, ['--script', scriptFile, '--room', '1', '--seed', String(seed),
                               '--size', `${widthPx}x${heightPx}`, '--data-dir', dataDir],
               { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  return readFileSync(shot);
}

// Compares two PNGs of the same shape in the browser's own decoder, after
// scaling both down to the same sample, a sixth of the smaller one's width
// (a few pixels of filtering or a moving sparkle must not count). The page's
// screenshot has the screen's pixels while the game may draw fewer and let
// the browser scale them up: the sample puts both on one footing. Returns
// the share of sample pixels that differ clearly, and writes a picture of
// the difference.
export async function comparePngs(page, a, b, diffFile) {
  const result = await page.evaluate(async ([a64, b64]) => {
    const load = (b64) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = reject;
      img.src = 'data:image/png;base64,' + b64;
    });
    const [ia, ib] = await Promise.all([load(a64), load(b64)]);
    // One pixel of rounding in either side may change the shape this much.
    const shapeOff = Math.abs(ia.width / ia.height - ib.width / ib.height) / (ib.width / ib.height);
    const rounding = 2 / Math.min(ia.width, ia.height, ib.width, ib.height);
    if (shapeOff > rounding)
      return { error: `shapes differ: ${ia.width}x${ia.height} and ${ib.width}x${ib.height}` };
    const small = ia.width <= ib.width ? ia : ib;
    const w = Math.round(small.width / 6), h = Math.round(small.height / 6);
    const pixels = (img) => {
      const c = new OffscreenCanvas(w, h);
      const g = c.getContext('2d');
      g.imageSmoothingQuality = 'high';
      g.drawImage(img, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    const out = new OffscreenCanvas(w, h);
    const og = out.getContext('2d');
    const diff = og.createImageData(w, h);
    let clear = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      if (d > 48) ++clear;
      diff.data[i] = d > 48 ? 255 : d * 2;
      diff.data[i + 1] = diff.data[i + 2] = d > 48 ? 0 : d * 2;
      diff.data[i + 3] = 255;
    }
    og.putImageData(diff, 0, 0);
    const blob = await out.convertToBlob({ type: 'image/png' });
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let bin = '';
    for (let i = 0; i < bytes.length; ++i) bin += String.fromCharCode(bytes[i]);
    return { share: clear / (w * h), diff: btoa(bin), w, h };
  }, [a.toString('base64'), b.toString('base64')]);
  if (result.error) throw new Error(result.error);
  if (diffFile) writeFileSync(diffFile, Buffer.from(result.diff, 'base64'));
  return result.share;
}
