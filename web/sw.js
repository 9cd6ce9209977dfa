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
                     "velmora.js", "velmora.wasm", "velmora.worker.js", "icon-192.png", "icon-512.png",
                     "icon-maskable-192.png", "icon-maskable-512.png", "html/doc.css",
                     "html/yszc/yszc_velmorareader_v10.html", "html/yhxy/yhxy_velmorareader.html"];

// What the page loads as "name?v=digest" (an immutable URL).
const VERSIONED = ["velmora.js", "velmora.wasm", "velmora.worker.js"];

function scoped(path) {
  return new URL(path, self.registration.scope).href;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    try {
      await installShell();
    } catch (e) {
      await caches.delete(SHELL); // installed whole or not at all
      throw e;
    }
  })());
});

async function installShell() {
  const cache = await caches.open(SHELL);
  const listed = await fetch(new Request(scoped("assets.json"), { cache: "no-cache" }));
  const manifest = await listed.clone().json();
  if (manifest.build !== BUILD) throw new Error("the site changed while this build was installed");
  // The app's files by the digest the page asked for them with: the first
  // visit's copies come from the browser's cache, not a second download.
  const shell = manifest.shell || {};
  const versioned = (f) => VERSIONED.includes(f) && shell[f];
  await Promise.all(SHELL_FILES.filter((f) => f !== "assets.json").map(async (f) => {
    const url = scoped(versioned(f) ? f + "?v=" + shell[f] : f);
    const response = await fetch(new Request(url, { cache: versioned(f) ? "default" : "no-cache" }));
    if (!response.ok) throw new Error(f + ": HTTP " + response.status);
    await cache.put(scoped(f), response);
  }));
  await cache.put(scoped("assets.json"), listed);
}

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
// asks for those again later). `step(kept, of)` follows it, when given.
async function fill(urls, step) {
  const resources = scoped("res/");
  const queue = urls.map((u) => scoped(u)).filter((u) => u.startsWith(resources));
  const of = queue.length;
  let kept = 0;
  const failed = [];
  const worker = async () => {
    for (let url = queue.shift(); url; url = queue.shift()) {
      try {
        const response = await fromResources(new Request(url));
        if (!response.ok) failed.push(url);
        if (response.body) await response.body.cancel(); // only the cached copy was wanted
        if (response.ok) kept++;
      } catch (e) {
        failed.push(url);
      }
      if (step) step(kept, of);
    }
  };
  await Promise.all([worker(), worker(), worker(), worker()]);
  return { failed, kept, of };
}

self.addEventListener("message", (event) => {
  if (!event.data || event.data.velmora !== "fill" || !event.ports[0]) return;
  const port = event.ports[0];
  const step = event.data.progress ? (kept, of) => port.postMessage({ kept, of }) : null;
  event.waitUntil(fill(event.data.urls, step).then(({ failed, kept, of }) =>
    port.postMessage({ filled: true, failed, kept, of, done: true })));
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
