// Keeps a copy of the game so that it starts without a network after the first visit. The
// copy is named after the build (the build writes its stamp into the list below), so a new
// build replaces the old copy whole instead of mixing files of two builds.
"use strict";
const BUILD = "@BUILD@";
const CACHE = "tormalin-" + BUILD;
const FILES = ["./", "index.html", "page.js", "manifest.webmanifest", "icon-192.png", "icon-512.png",
               "icon-maskable-512.png", "tormalin.js", "tormalin.wasm", "tormalin.data"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("tormalin-") && n !== CACHE)
                                        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The copy first (the game's files change only with a new build, which brings a new worker);
// the network for anything not in it.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
