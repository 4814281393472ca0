'use strict';
// Keeps the page's files, so that a visit without the network still runs the program. With the
// network there the files come from the web server, so a build put there is what the next visit
// shows; the kept copy answers when the network is gone or too slow. Every build has a cache of
// its own, filled at once when its worker is installed, so the files kept always belong together.
// Each folder of a web server that holds the page has its own worker and its own caches, named
// after the folder: a worker never touches the caches of the page in another folder.

const kBuild = '@BUILD@';
const kFolder = new URL(self.registration.scope).pathname;
const kCachePrefix = `quarvelin-algebra ${kFolder} `;
const kCache = kCachePrefix + kBuild;
// Caches were named without their folder before: one of those is this folder's if it keeps this
// folder's page.
const kUnfiledPrefix = 'quarvelin-algebra-';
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
      const older = name !== kCache &&
          (name.startsWith(kCachePrefix) ||
           (name.startsWith(kUnfiledPrefix) &&
            (await (await caches.open(name)).match(self.registration.scope))));
      if (older) await caches.delete(name);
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

// A file from the web server; an error page counts as no answer, since the kept copy is better.
async function fromNetwork(request) {
  const response = await fetch(request, {cache: 'no-cache'});
  if (!response.ok) throw new Error(`${request.url}: ${response.status}`);
  return response;
}

// The network's answer, or the kept copy once the network has failed or taken too long; says
// which it was.
async function race(request) {
  let timer;
  const tooSlow = new Promise((resolve) => {
    timer = setTimeout(resolve, kNetworkMillis);
  });
  const network = fromNetwork(request).then((response) => ({response, source: 'network'}));
  network.catch(() => {});
  try {
    const first = await Promise.race([
      network,
      tooSlow.then(async () => {
        const response = await kept(request);
        return response ? {response, source: 'kept'} : null;
      }),
    ]);
    return first ?? (await network);
  } catch (error) {
    const response = await kept(request);
    if (response) return {response, source: 'kept'};
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

// Where each open page came from. Its other files come from the same place, so a page of one
// build never runs the program of another (the program's script and its WebAssembly must be of
// one build).
const pageSource = new Map();

async function answerPage(request, clientId) {
  const {response, source} = await race(request);
  if (clientId) pageSource.set(clientId, source);
  return response;
}

async function answerFile(request, clientId) {
  const source = pageSource.get(clientId);
  if (source === 'kept') {
    const copy = await kept(request);
    if (copy) return copy;
  } else if (source === 'network') {
    try {
      return await fromNetwork(request);
    } catch (error) {
      const copy = await kept(request);
      if (copy) return copy;
      throw error;
    }
  }
  return (await race(request)).response;
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (event.request.mode === 'navigate') {
    event.respondWith(answerPage(event.request, event.resultingClientId));
  } else {
    event.respondWith(answerFile(event.request, event.clientId));
  }
});
