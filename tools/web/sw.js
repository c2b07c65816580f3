// The page's service worker: keeps every file of one version of the game in
// the browser's storage, so that a second visit starts without the network
// and every room fetched once plays offline.
//
// tools/web/build.sh writes the version's file list below: each file the
// page loads with the hash of its contents. Files are kept by that hash, so
// a new version fetches only what changed. A new version is installed in the
// background and waits; the page switches to it when it starts (index.html),
// never while a room is being played.
'use strict';
const FILES = {/* files */};
const CORE = [/* core */];
const PREFIX = 'tidy-rooms-';
const VERSION = PREFIX + '/* version */';

const scope = new URL(self.registration.scope);
// The file a request asks for, as FILES names it; '' when it is none of them.
function fileOf(url) {
  const u = new URL(url);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return '';
  const name = u.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : '';
}
const keyOf = (name) => new URL(name + '?v=' + FILES[name], scope).href;
// This version's cache, opened once when the worker starts for every request
// it answers, instead of once per request.
const versionCache = caches.open(VERSION);

async function sha256Hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file from the network (or the browser's HTTP cache, when preferred),
// checked against its hash: a host half-way through publishing a new version
// may send another version's file under the same name.
async function fetchChecked(name, httpCache) {
  for (const mode of httpCache ? ['force-cache', 'no-cache'] : ['no-cache']) {
    const response = await fetch(new URL(name, scope), { cache: mode });
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    if ((await sha256Hex(body)).startsWith(FILES[name])) {
      return new Response(body, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
    }
  }
  throw new Error(`${name}: the server sends other contents than this version's`);
}

// The file kept by an older version with the same contents, if any.
async function keptElsewhere(name) {
  for (const cacheName of await caches.keys()) {
    if (!cacheName.startsWith(PREFIX) || cacheName === VERSION) continue;
    const hit = await (await caches.open(cacheName)).match(keyOf(name));
    if (hit) return hit;
  }
  return null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await versionCache;
    // Unchanged files come over from the older version: rooms fetched once
    // stay playable offline across updates.
    for (const name of Object.keys(FILES)) {
      if (await cache.match(keyOf(name))) continue;
      const old = await keptElsewhere(name);
      if (old) await cache.put(keyOf(name), old);
    }
    // The first download and the screens' packages. On the first visit the
    // page has just loaded these, so they come from the browser's HTTP cache.
    for (const name of CORE) {
      if (!(await cache.match(keyOf(name)))) await cache.put(keyOf(name), await fetchChecked(name, true));
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const cacheName of await caches.keys()) {
      if (cacheName.startsWith(PREFIX) && cacheName !== VERSION) await caches.delete(cacheName);
    }
    await self.clients.claim();
  })());
});

// A starting page asks a waiting version to take over. It does when that
// page is the only one open: another tab may be in a room of the version
// it would replace.
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over' || !event.ports[0]) return;
  event.waitUntil((async () => {
    const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    const alone = pages.length <= 1;
    event.ports[0].postMessage(alone ? 'taking-over' : 'waiting');
    if (alone) await self.skipWaiting();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = fileOf(event.request.url);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await versionCache;
    const kept = await cache.match(keyOf(name));
    if (kept) return kept;
    // The page reads a package as it streams in (its progress on the map);
    // the copy is kept once all of it has come and its hash is right.
    const response = await fetch(event.request.url, { cache: 'no-cache' });
    if (!response.ok || !response.body) return response;
    const [toPage, toKeep] = response.body.tee();
    const type = response.headers.get('Content-Type') || '';
    event.waitUntil((async () => {
      const body = await new Response(toKeep).arrayBuffer();
      if ((await sha256Hex(body)).startsWith(FILES[name])) {
        await cache.put(keyOf(name), new Response(body, { headers: { 'Content-Type': type } }));
      }
    })().catch(() => {}));
    return new Response(toPage, { status: response.status, headers: { 'Content-Type': type } });
  })());
});
