// Measures the browser build on this machine, beside the desktop build in
// the same run:
//   - frame time in room 8 (median, 95th percentile): the browser's frame
//     work and the interval between its animation frames, in headless
//     chromium (software rendering); the desktop build's frame, headless,
//     drawing into its software target of the same size;
//   - transfer size of the page: raw, gzip as a static host sends the
//     prebuilt ".gz" files (zopfli), gzip -9 made on the fly, and brotli;
//   - time to the first frame on 127.0.0.1.
//
//   node tools/web/bench.mjs          (after tools/web/build.sh and a desktop build)
// Prints a Markdown table.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { DESKTOP, PHONE, launch, siteDir, startServer } from './tests/browser.mjs';
import { compress } from './serve.mjs';
import { desktopBinary } from './tests/compare.mjs';

const SAMPLE_SEC = 10;
const SETTLE_SEC = 4;  // the room's start-up and its 2 s pause

function stats(values) {
  const v = [...values].sort((a, b) => a - b);
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  return { median: at(0.5), p95: at(0.95), n: v.length };
}
const ms = (x) => `${x.toFixed(1)} ms`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

async function browserRoom8(browser, url, device) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.tidy.ready && window.tidy.dump()?.scene === 'Room', null, { timeout: 60000 });
  await page.waitForTimeout(SETTLE_SEC * 1000);
  const result = await page.evaluate((sampleMs) => new Promise((resolve) => {
    const intervals = [];
    let last = 0;
    const end = performance.now() + sampleMs;
    window.tidy.measure(true);
    function tick(t) {
      if (last) intervals.push(t - last);
      last = t;
      if (t < end) requestAnimationFrame(tick);
      else resolve({ intervals, work: window.tidy.measure(false), size: [document.getElementById('canvas').width,
                                                                         document.getElementById('canvas').height] });
    }
    requestAnimationFrame(tick);
  }), SAMPLE_SEC * 1000);
  await context.close();
  return result;
}

function desktopRoom8([w, h]) {
  const dir = mkdtempSync(path.join(tmpdir(), 'tidy-bench-'));
  const file = path.join(dir, 'frames.txt');
  const frames = (SETTLE_SEC + SAMPLE_SEC) * 60;
  execFileSync(desktopBinary, ['--headless', '--draw', '--room', '8', '--seed', '1', '--size', `${w}x${h}`,
                               '--frames', String(frames), '--frame-times', file, '--data-dir', path.join(dir, 'data')],
               { stdio: 'ignore', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  return readFileSync(file, 'utf8').trim().split('\n').map(Number).slice(SETTLE_SEC * 60);
}

async function firstFrame(browser, url) {
  // A static host sends its files compressed beforehand: so does the
  // server once it has served them.
  for (const name of siteFiles()) await fetch(new URL(name, url), { headers: { 'Accept-Encoding': 'br' } });
  const times = [];
  for (let i = 0; i < 3; ++i) {
    const context = await browser.newContext(DESKTOP);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.tidy.firstFrameMs > 0, null, { timeout: 60000 });
    times.push(await page.evaluate(() => window.tidy.firstFrameMs));
    await context.close();
  }
  return stats(times).median;
}

// The page's own files (not their prebuilt ".gz" copies).
const siteFiles = () => readdirSync(siteDir).sort().filter((name) => !name.endsWith('.gz') &&
                                                                    statSync(path.join(siteDir, name)).isFile());

// What the page's files weigh as they are, and as a server sends them.
function transfer() {
  const sum = { raw: 0, pre: 0, gz: 0, br: 0 };
  const rows = [];
  for (const name of siteFiles()) {
    const file = path.join(siteDir, name);
    const bytes = readFileSync(file);
    const gz = compress('gzip', bytes).length, br = compress('br', bytes).length;
    const pre = existsSync(file + '.gz') ? statSync(file + '.gz').size : gz;
    sum.raw += bytes.length;
    sum.pre += pre;
    sum.gz += gz;
    sum.br += br;
    rows.push(`${name} ${mb(bytes.length)} / ${mb(pre)} / ${mb(gz)} / ${mb(br)}`);
  }
  return { ...sum, rows };
}

const server = await startServer(siteDir);
const browser = await launch();
try {
  const lines = ['| measure | browser | desktop build | note |', '|---|---|---|---|'];
  // The phone twice: as the page draws it in software (about 1 MP, scaled
  // up), and with every device pixel (?maxpixels), as a GPU would draw it.
  for (const [name, device, query] of [['desktop', DESKTOP, ''], ['phone', PHONE, ''],
                                       ['phone, every device pixel', PHONE, '&maxpixels=99999999']]) {
    const web = await browserRoom8(browser, server.url + `?room=8&seed=1${query}`, device);
    const label = `${name} ${web.size[0]}×${web.size[1]}`;
    const desk = stats(desktopRoom8(web.size));
    const work = stats(web.work);
    const gap = stats(web.intervals);
    lines.push(`| room 8 frame work, ${label} | ${ms(work.median)} median, ${ms(work.p95)} p95 | ` +
               `${ms(desk.median)} median, ${ms(desk.p95)} p95 | ${work.n} browser frames, ${desk.n} desktop frames |`);
    lines.push(`| room 8 frame interval, ${label} | ${ms(gap.median)} median, ${ms(gap.p95)} p95 ` +
               `(${(1000 / gap.median).toFixed(0)} fps at the median, ${(gap.n / SAMPLE_SEC).toFixed(0)} frames a second ` +
               `over the ${SAMPLE_SEC} s) | | between animation frames |`);
  }
  const t = transfer();
  lines.push(`| transfer | ${mb(t.raw)} raw, ${mb(t.pre)} gzip (prebuilt), ${mb(t.gz)} gzip -9 on the fly, ` +
             `${mb(t.br)} brotli | | raw / prebuilt gzip / gzip -9 / brotli: ${t.rows.join('; ')} |`);
  lines.push(`| first frame on 127.0.0.1 | ${ms(await firstFrame(browser, server.url))} | | from the request of the page, median of 3 |`);
  console.log(lines.join('\n'));
} finally {
  await browser.close();
  await server.close();
}
