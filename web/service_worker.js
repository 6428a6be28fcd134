// The site's files for play without the network. web/write_service_worker.sh
// writes `build` above this: the name of this build and the SHA-256 of each file.
// A build is taken whole or not at all: every file is fetched and checked
// against its hash before any of it is kept, so a host switching builds
// mid-way cannot pair a script of one with the wasm of another; the old
// build's cache goes only once this one takes over, at the next start.
// Caches are named after the worker's scope: another copy of the site under
// another path of the same host keeps its own.
'use strict';

const scope = new URL(self.registration.scope);
const cachesOfThisSite = `${scope.href} `;
const cacheName = `${cachesOfThisSite}${build.name}`;
// The caches of the builds before that, named by the build alone, go too.
const unscopedCache = /^tavrel-[0-9a-f]{16}$/;

// The site's file that a URL asks for (the folder itself is the page), or null.
function fileOf(url) {
  const asked = new URL(url);
  if (asked.origin !== scope.origin || !asked.pathname.startsWith(scope.pathname)) return null;
  const name = asked.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.hasOwn(build.files, name) ? name : null;
}

// The page is kept under its own name, whatever address the player used.
const keyOf = (name) => new URL(name, scope).href;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(name, hash) {
  // Asked of the server again (it may answer "not modified"): an old copy in
  // the browser's HTTP cache would fail the check.
  const response = await fetch(name === 'index.html' ? scope.href : keyOf(name),
                               { cache: 'no-cache', credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  const bytes = await response.clone().arrayBuffer();
  if ((await sha256(bytes)) !== hash) throw new Error(`${name} is not of build ${build.name}`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const fetched = await Promise.all(Object.entries(build.files).map(
      async ([name, hash]) => [name, await fetchChecked(name, hash)]));
    const cache = await caches.open(cacheName);
    try {
      await Promise.all(fetched.map(([name, response]) => cache.put(keyOf(name), response)));
    } catch (error) {
      await caches.delete(cacheName);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      const ours = name.startsWith(cachesOfThisSite) || unscopedCache.test(name);
      if (ours && name !== cacheName) await caches.delete(name);
    }
    // The first visit's page plays on without the network too.
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const name = event.request.method === 'GET' ? fileOf(event.request.url) : null;
  if (name === null) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    return (await cache.match(keyOf(name))) || fetch(event.request);
  })());
});

// The page asks which build serves it, to tell the player of a new one.
self.addEventListener('message', (event) => {
  if (event.data === 'build') event.source.postMessage({ build: build.name, scope: scope.href });
});
