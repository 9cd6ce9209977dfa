"use strict";
// The offline copy: the page and the app of one build in a cache of their
// own, installed whole before it is used; the resources in a cache shared
// by builds, keyed by content digest, filled as they are fetched. A new
// build waits until no page runs the old one, then replaces it and drops
// the resources it no longer names. Only a file of the size and digest
// assets.json gives enters either cache.
const BUILD = "__VELMORA_BUILD__";
const SHELL = "velmora-shell-" + BUILD;
const RESOURCES = "velmora-res";
const SHELL_FILES = ["index.html", "page.js", "manifest.webmanifest", "assets.json",
                     "velmora.js", "velmora.wasm", "velmora.worker.js", "icon-192.png", "icon-512.png"];

function scoped(path) {
  return new URL(path, self.registration.scope).href;
}

function resourceHref(path, digest) {
  return scoped("res/" + path.split("/").map(encodeURIComponent).join("/") + "?v=" + digest);
}

// What the build says each file is, by URL: { name, size, digest }.
function expectationsOf(manifest) {
  const wants = new Map();
  for (const [path, [size, digest]] of Object.entries(manifest.files)) {
    wants.set(resourceHref(path, digest), { name: path, size, digest });
  }
  for (const [name, size] of Object.entries(manifest.shellSizes || {})) {
    wants.set(scoped(name), { name, size, digest: manifest.shell[name] });
  }
  return wants;
}
let installedWants = null;
async function expectations() {
  if (!installedWants) {
    const hit = await (await caches.open(SHELL)).match(scoped("assets.json"));
    if (hit) installedWants = expectationsOf(await hit.json());
  }
  return installedWants;
}

async function digestOf(buffer) {
  const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(hash.slice(0, 8), (b) => b.toString(16).padStart(2, "0")).join("");
}

// The body as a response of its own (decoded: the wire's encoding and length no longer apply).
function answer(response, body, extra = {}) {
  const headers = new Headers(response.headers);
  headers.delete("Content-Encoding");
  headers.delete("Content-Length");
  for (const [k, v] of Object.entries(extra)) headers.set(k, v);
  return new Response(body, { status: response.status, statusText: response.statusText, headers });
}

// The file as the build made it. A copy that is not (cut short, other bytes)
// may be the browser's own cache holding a bad answer: the server is asked
// once more past it. What still fails is answered with the header
// "Velmora-Damaged" saying why, and is not whole.
async function fetchWhole(request, want) {
  let damaged = null;
  for (const cache of ["default", "reload"]) {
    const response = await fetch(cache === "default" ? request : new Request(request, { cache }));
    if (!response.ok) return { response, whole: false };
    let body;
    let why = null;
    try {
      body = await response.arrayBuffer();
      if (body.byteLength !== want.size) why = `${body.byteLength} bytes, ${want.size} expected`;
      else if ((await digestOf(body)) !== want.digest) why = "its bytes are not the build's";
    } catch (e) {
      body = new ArrayBuffer(0);
      why = `cut short: ${e.message}`;
    }
    if (!why) return { response: answer(response, body), whole: true };
    damaged = answer(response, body, { "Velmora-Damaged": why });
  }
  return { response: damaged, whole: false };
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(SHELL);
    try {
      const listed = await fetch(new Request(scoped("assets.json"), { cache: "reload" }));
      if (!listed.ok) throw new Error(`assets.json could not be loaded (HTTP ${listed.status})`);
      const manifest = await listed.clone().json();
      if (manifest.build !== BUILD) throw new Error("the site changed while this build was installed");
      const wants = expectationsOf(manifest);
      await Promise.all(SHELL_FILES.filter((f) => f !== "assets.json").map(async (f) => {
        const { response, whole } = await fetchWhole(new Request(scoped(f), { cache: "reload" }), wants.get(scoped(f)));
        if (!whole) {
          throw new Error(`${f} could not be loaded whole (${response.headers.get("Velmora-Damaged") || "HTTP " + response.status})`);
        }
        await cache.put(scoped(f), response);
      }));
      await cache.put(scoped("assets.json"), listed);
    } catch (e) {
      // Nothing half-installed: the next visit installs anew.
      await caches.delete(SHELL);
      throw e;
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("velmora-shell-") && name !== SHELL) await caches.delete(name);
    }
    const manifest = await (await (await caches.open(SHELL)).match(scoped("assets.json"))).json();
    const named = new Set(Object.entries(manifest.files).map(([path, [, digest]]) => resourceHref(path, digest)));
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
  const wants = await expectations();
  const want = wants && wants.get(request.url);
  // A part of a file cannot be checked whole; nor can what the build does not name.
  if (!want || request.headers.has("Range")) return fetch(request);
  const { response, whole } = await fetchWhole(request, want);
  if (whole) await cache.put(request, response.clone());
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
