"use strict";
// The offline copy: the page and the app of one build in a cache of their
// own, installed whole before it is used; the resources in a cache shared
// by builds, keyed by content digest, filled as they are fetched. A new
// build waits until no page runs the old one, then replaces it and drops
// the resources it no longer names.
const BUILD = "__VELMORA_BUILD__";
const SHELL = "velmora-shell-" + BUILD;
const RESOURCES = "velmora-res";
const SHELL_FILES = ["index.html", "page.js", "manifest.webmanifest", "assets.json",
                     "velmora.js", "velmora.wasm", "velmora.worker.js", "icon-192.png", "icon-512.png"];

function scoped(path) {
  return new URL(path, self.registration.scope).href;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(SHELL);
    await cache.addAll(SHELL_FILES.map((f) => new Request(scoped(f), { cache: "reload" })));
    const manifest = await (await cache.match(scoped("assets.json"))).json();
    if (manifest.build !== BUILD) {
      await caches.delete(SHELL);
      throw new Error("the site changed while this build was installed");
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("velmora-shell-") && name !== SHELL) await caches.delete(name);
    }
    const manifest = await (await (await caches.open(SHELL)).match(scoped("assets.json"))).json();
    const named = new Set(Object.entries(manifest.files).map(
      ([path, [, digest]]) => scoped("res/" + path.split("/").map(encodeURIComponent).join("/") + "?v=" + digest)));
    const resources = await caches.open(RESOURCES);
    for (const request of await resources.keys()) {
      if (!named.has(request.url)) await resources.delete(request);
    }
    await self.clients.claim();
  })());
});

// The app's threads need a cross-origin isolated page; a host that does not
// send the headers gets them from here.
function isolated(response) {
  if (!response || response.type === "opaque") return response;
  const headers = new Headers(response.headers);
  // The body is already decoded; these would describe the bytes on the wire.
  headers.delete("Content-Encoding");
  headers.delete("Content-Length");
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  headers.set("Cross-Origin-Resource-Policy", "same-origin");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

async function fromShell(request, rel) {
  const cache = await caches.open(SHELL);
  const hit = await cache.match(scoped(rel === "" ? "index.html" : rel), { ignoreSearch: true });
  return isolated(hit || (await fetch(request)));
}

async function fromResources(request) {
  const cache = await caches.open(RESOURCES);
  const hit = await cache.match(request);
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

// The page names what a start without network needs; answered on the port
// once each is in the cache, with the URLs that could not be had (the page
// asks for those again later).
async function fill(urls) {
  const resources = scoped("res/");
  const queue = urls.map((u) => scoped(u)).filter((u) => u.startsWith(resources));
  const failed = [];
  const worker = async () => {
    for (let url = queue.shift(); url; url = queue.shift()) {
      try {
        const response = await fromResources(new Request(url));
        if (!response.ok) failed.push(url);
        if (response.body) await response.body.cancel(); // only the cached copy was wanted
      } catch (e) {
        failed.push(url);
      }
    }
  };
  await Promise.all([worker(), worker(), worker(), worker()]);
  return failed;
}

self.addEventListener("message", (event) => {
  if (!event.data || event.data.velmora !== "fill" || !event.ports[0]) return;
  event.waitUntil(fill(event.data.urls).then((failed) => event.ports[0].postMessage({ filled: true, failed })));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || event.request.method !== "GET" || !url.pathname.startsWith(scope.pathname)) {
    return;
  }
  const rel = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  if (rel.startsWith("res/")) {
    event.respondWith(fromResources(event.request));
  } else if (rel === "" || SHELL_FILES.includes(rel)) {
    event.respondWith(fromShell(event.request, rel));
  }
});
