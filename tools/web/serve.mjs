// A small static server for the browser build, on 127.0.0.1 only.
//
//   node tools/web/serve.mjs [SITE_DIR] [PORT]     (PORT 0: any free port)
//
// Serves the folder's files (nothing outside it), compressed with brotli or
// gzip when the browser accepts it, as static hosts do: for gzip, the file's
// prebuilt ".gz" beside it when it is there and not older (tools/web/build.sh
// writes them with zopfli), else compressed here. Also usable from tests:
// startServer() resolves to { url, close() }.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.bin': 'application/octet-stream',
};

export function compress(encoding, bytes) {
  if (encoding === 'br') {
    return brotliCompressSync(bytes, {
      params: { [zlib.BROTLI_PARAM_QUALITY]: 9, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    });
  }
  return gzipSync(bytes, { level: 9 });
}

export async function startServer(siteDir, port = 0) {
  const root = path.resolve(siteDir);
  const compressed = new Map();  // "br:file" -> { mtimeMs, body }: compressed once per version
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://127.0.0.1');
      let rel = decodeURIComponent(url.pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const file = path.resolve(root, '.' + rel);
      if (file !== root && !file.startsWith(root + path.sep)) {
        res.writeHead(403).end('forbidden');
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        res.writeHead(404).end('not found');
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      };
      const accepts = req.headers['accept-encoding'] || '';
      const encoding = /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : '';
      const prebuilt = encoding === 'gzip' ? await stat(file + '.gz').catch(() => null) : null;
      let body;
      if (prebuilt && prebuilt.isFile() && prebuilt.mtimeMs >= info.mtimeMs) {
        body = await readFile(file + '.gz');
      } else if (encoding) {
        const key = `${encoding}:${file}`;
        let entry = compressed.get(key);
        if (!entry || entry.mtimeMs !== info.mtimeMs) {
          entry = { mtimeMs: info.mtimeMs, body: compress(encoding, await readFile(file)) };
          compressed.set(key, entry);
        }
        body = entry.body;
      } else {
        body = await readFile(file);
      }
      if (encoding) {
        headers['Content-Encoding'] = encoding;
        headers['Vary'] = 'Accept-Encoding';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (err) {
      res.writeHead(500).end(String(err));
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, close: () => new Promise((resolve) => server.close(resolve)) };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const site = process.argv[2] || path.join(here, '../../build-web/site');
  const port = Number(process.argv[3] ?? 8080);
  const { url } = await startServer(site, port);
  console.log(`Tidy Rooms is served at ${url} (Ctrl+C stops)`);
}
