// The service worker: keeps every file of one build in one cache, so that after one visit
// the game starts and plays with the network off. The build writes the cache name (a hash
// of the site's files) and the file list into this file.
'use strict';
const CACHE = '@CACHE@';
const FILES = @FILES@;

// Every file is fetched into the new cache before the worker is installed; one failure
// fails the install and the old build's cache stays in use.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

// Once this build is the active one, the caches of earlier builds go.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('marvindo-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// A page that has not started its game yet asks a waiting build to take over (it then
// reloads), so a running game never mixes files of two builds.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// This site's files come from this build's cache (the page with any settings in its
// address is the same page); everything else, such as the school's services, goes to
// the network untouched.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(req, { ignoreSearch: req.mode === 'navigate' }).then((hit) => hit || fetch(req))));
});
