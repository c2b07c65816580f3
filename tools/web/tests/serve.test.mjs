// The local server: each file as the browser asks for it, a prebuilt ".gz"
// only while it is as new as its file, and nothing outside the folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { mkdirSync, mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { startServer } from '../serve.mjs';

// The bytes as sent (fetch would decode them).
function get(url, encoding) {
  return new Promise((resolve, reject) => {
    const req = request(url, { headers: { 'Accept-Encoding': encoding } }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, encoding: res.headers['content-encoding'], body: Buffer.concat(parts) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('serves each file raw, gzip (its prebuilt copy while current) or brotli, and nothing outside its folder', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'tidy-serve-'));
  const site = path.join(dir, 'site');
  mkdirSync(site);
  writeFileSync(path.join(dir, 'secret.txt'), 'outside');
  const text = 'console.log("the game");\n'.repeat(50);
  writeFileSync(path.join(site, 'game.js'), text);
  writeFileSync(path.join(site, 'game.js.gz'), gzipSync(text.replace('the game', 'prebuilt')));
  const server = await startServer(site);
  const url = (name) => server.url + name;
  try {
    const cases = [
      { accept: 'identity', encoding: undefined, decode: (b) => b, body: text },
      { accept: 'gzip', encoding: 'gzip', decode: gunzipSync, body: text.replace('the game', 'prebuilt') },
      { accept: 'gzip, deflate, br', encoding: 'br', decode: brotliDecompressSync, body: text },
    ];
    for (const c of cases) {
      const r = await get(url('game.js'), c.accept);
      assert.equal(r.status, 200, c.accept);
      assert.equal(r.encoding, c.encoding, c.accept);
      assert.equal(c.decode(r.body).toString(), c.body, c.accept);
    }
    // A prebuilt copy older than its file is out of date: compressed afresh.
    const old = new Date(Date.now() - 60000);
    utimesSync(path.join(site, 'game.js.gz'), old, old);
    const r = await get(url('game.js'), 'gzip');
    assert.equal(gunzipSync(r.body).toString(), text);

    for (const name of ['../secret.txt', '%2e%2e/secret.txt', '..%2fsecret.txt']) {
      assert.notEqual((await get(url(name), 'identity')).status, 200, name);
    }
    assert.equal((await get(url('missing.js'), 'gzip')).status, 404);
  } finally {
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
