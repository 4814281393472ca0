'use strict';
// Keeps the page's files, so that a visit without the network still runs the program. With the
// network there the files come from the web server, so a build put there is what the next visit
// shows; the kept copy answers when the network is gone or too slow. Every build has a cache of
// its own, filled at once when its worker is installed, so the files kept always belong together.

const kBuild = '@BUILD@';
const kCache = `quarvelin-algebra-${kBuild}`;
const kFiles = [
  './',
@FILES@];
// A classroom network that hangs is as good as none.
const kNetworkMillis = 5000;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    await cache.addAll(kFiles.map((file) => new Request(file, {cache: 'reload'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('quarvelin-algebra-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function kept(request) {
  const cache = await caches.open(kCache);
  // The page is one file whatever its address says after "?".
  if (request.mode === 'navigate') return cache.match('./');
  return cache.match(request, {ignoreSearch: true});
}

async function answer(request) {
  let timer;
  const tooSlow = new Promise((resolve) => {
    timer = setTimeout(resolve, kNetworkMillis);
  });
  const network = fetch(request, {cache: 'no-cache'});
  try {
    const response = await Promise.race([network, tooSlow.then(() => kept(request))]);
    if (response) return response;
    return await network;
  } catch (error) {
    const copy = await kept(request);
    if (copy) return copy;
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(answer(event.request));
});
