// Keeps every file of the site, so that once opened the program works with
// no network, and can be installed as an app. A new version of the program
// keeps its files under a new name, and the old ones go.
const cacheName = 'ionvale-@IONVALE_DISPLAY_VERSION@';
const files = ['./', 'index.html', 'ionvale.js', 'ionvale.wasm', 'background.png', 'background@2x.png',
               'ionvale.png', 'ionvale-64.png', 'ionvale.svg', 'ionvale-192.png', 'ionvale-512.png',
               'ionvale-maskable-512.png', 'manifest.webmanifest'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== cacheName).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  event.respondWith(caches.match(event.request, {ignoreSearch: true})
    .then((kept) => kept || fetch(event.request)));
});
