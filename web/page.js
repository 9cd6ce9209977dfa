"use strict";
// The page around the app (velmora.js / velmora.wasm, built with emcc from the
// desktop sources): it lays out the resource folder as files fetched on first
// read, keeps the writable folder in the origin's storage, unlocks sound on
// the first touch, maps the browser's back gesture and the phone's keyboard
// to the app's input, and offers the script driver as window.velmora.
(function () {
  const statusBox = document.getElementById("status");
  const noticeBox = document.getElementById("notice");
  const keyboard = document.getElementById("keyboard");
  const canvas = document.getElementById("canvas");
  const params = new URLSearchParams(location.search);

  const said = new Set();
  function notice(text) {
    if (said.has(text)) return;
    said.add(text);
    console.warn("velmora: " + text);
    noticeBox.textContent = noticeBox.textContent ? noticeBox.textContent + " · " + text : text;
    noticeBox.style.display = "block";
  }

  let assets = null;
  let started = false;
  let ended = false;
  let markStarted;
  let markFailed;
  const ready = new Promise((resolve, reject) => {
    markStarted = resolve;
    markFailed = reject;
  });

  function resourceUrl(path) {
    const [, digest] = assets.files[path];
    return "res/" + path.split("/").map(encodeURIComponent).join("/") + "?v=" + digest;
  }

  // The app reads files synchronously; the first read of one fetches it
  // (through the service worker's cache). A file that cannot be had reads as
  // empty, which the app treats as a missing resource.
  const read = new Set(); // resources read so far, for the offline copy
  function fetchNow(path) {
    read.add(path);
    const first = fetchOnce(path, false);
    if (!first.damaged || first.checked) return finish(path, first);
    // Not through the offline copy (which asks the server again itself): the
    // browser's cache may hold the bad copy, so past it once more.
    return finish(path, fetchOnce(path, true));
  }
  function fetchOnce(path, pastCache) {
    const [size] = assets.files[path];
    const xhr = new XMLHttpRequest();
    xhr.open("GET", resourceUrl(path), false);
    xhr.overrideMimeType("text/plain; charset=x-user-defined");
    if (pastCache) xhr.setRequestHeader("Cache-Control", "no-cache");
    try {
      xhr.send();
    } catch (e) {
      return { failed: `could not be fetched (${e.message})` };
    }
    if (xhr.status !== 200) return { failed: `could not be fetched (HTTP ${xhr.status || "no answer"})` };
    const text = xhr.responseText;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
    // The offline copy has checked size and digest and says what was wrong.
    const checked = xhr.getResponseHeader("Velmora-Damaged");
    const damaged = checked || (bytes.length !== size ? `${bytes.length} bytes, ${size} expected` : null);
    return { bytes, damaged, checked: checked !== null };
  }
  function finish(path, got) {
    if (got.failed) {
      notice(`resource "${path}" ${got.failed}`);
      return new Uint8Array(0);
    }
    if (got.damaged) notice(`resource "${path}" is damaged (${got.damaged}); it is not kept, and is fetched anew next time`);
    return got.bytes;
  }

  // The bytes of files closed lately stay a while, oldest dropped first: a
  // font is opened more than once as it starts, and fetching 3 MB again
  // costs more than keeping it.
  const KEEP_BYTES = 4 << 20;
  const kept = new Map();
  let keptBytes = 0;
  function keep(path, bytes) {
    if (!bytes || bytes.length > KEEP_BYTES) return;
    kept.set(path, bytes);
    keptBytes += bytes.length;
    for (const [oldest, b] of kept) {
      if (keptBytes <= KEEP_BYTES) break;
      kept.delete(oldest);
      keptBytes -= b.length;
    }
  }
  const prefetched = new Map(); // read once, never dropped before that (see prefetchFirstCopies)
  function takeKept(path) {
    const early = prefetched.get(path);
    if (early) {
      prefetched.delete(path);
      return early;
    }
    const bytes = kept.get(path);
    if (!bytes) return null;
    kept.delete(path);
    keptBytes -= bytes.length;
    return bytes;
  }

  function layOutResources() {
    const fileOps = FS.filesystems.MEMFS.ops_table.file.stream;
    FS.mkdir("/res");
    for (const [path, [size]] of Object.entries(assets.files)) {
      const parts = path.split("/");
      let dir = "/res";
      for (const part of parts.slice(0, -1)) {
        dir += "/" + part;
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
      const node = FS.createFile(dir, parts[parts.length - 1], {}, true, false);
      let data = null;
      let open = 0;
      Object.defineProperties(node, {
        contents: {
          get() {
            if (!data) data = takeKept(path) || fetchNow(path);
            return data;
          },
          set(v) {
            data = v;
          },
          configurable: true,
        },
        usedBytes: {
          get() {
            return data ? data.length : size;
          },
          set() {},
          configurable: true,
        },
      });
      // Once the app has read a file and closed it the bytes go (after a
      // while, see keep): a picture is decoded, a sound loaded; a later read
      // fetches again from the cache.
      node.stream_ops = Object.assign({}, fileOps, {
        open() {
          open++;
        },
        close() {
          if (--open === 0) {
            keep(path, data);
            data = null;
          }
        },
      });
    }
  }

  // ---- the writable folder in IndexedDB
  let storing = true;
  let syncing = false;
  let syncAgain = false;
  function storageLost(err) {
    if (!storing) return;
    storing = false;
    const why = (err && [err.name, err.message].filter(Boolean).join(": ")) || String(err);
    notice(`this browser does not let Velmora store its data (${why}); it runs on, but nothing from now on is kept`);
  }
  function mountStorage() {
    FS.mkdir("/data");
    try {
      FS.mount(FS.filesystems.IDBFS, {}, "/data");
    } catch (err) {
      storageLost(err);
      return;
    }
    addRunDependency("velmora-storage");
    setAsideUnusableEntries().then(() => FS.syncfs(true, (err) => {
      if (err) storageLost(err);
      prefetchFirstCopies().then(() => removeRunDependency("velmora-storage"));
    }));
  }

  // A stored entry the file system cannot take (of another kind, or no file
  // of ours) would stop the loading or every later save. Each is moved to a
  // database of its own, named in one notice, and the rest loads as before.
  const ASIDE_DB = "velmora-set-aside";
  function unusable(key, value) {
    if (typeof key !== "string" || !key.startsWith("/data/")) return "not a place in Velmora's folder";
    if (value === null || typeof value !== "object") return `${value === null ? "nothing" : "a " + typeof value}, not a file`;
    if (!(value.timestamp instanceof Date) || isNaN(value.timestamp.getTime())) return "no time of change";
    if (typeof value.mode !== "number" || !(FS.isDir(value.mode) || FS.isFile(value.mode))) return "neither a file nor a folder";
    if (FS.isFile(value.mode) && !ArrayBuffer.isView(value.contents)) {
      return `a file whose contents are ${value.contents === undefined ? "missing" : "a " + typeof value.contents}`;
    }
    return null;
  }
  function request(req) {
    return new Promise((resolve, reject) => {
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
  }
  function finished(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onerror = tx.onabort = () => reject(tx.error);
    });
  }
  async function setAsideUnusableEntries() {
    const IDBFS = FS.filesystems.IDBFS;
    try {
      const db = await new Promise((resolve, reject) => IDBFS.getDB("/data", (err, d) => (err ? reject(err) : resolve(d))));
      const reading = db.transaction([IDBFS.DB_STORE_NAME], "readonly");
      const store = reading.objectStore(IDBFS.DB_STORE_NAME);
      const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
      const bad = [];
      keys.forEach((key, i) => {
        const why = unusable(key, values[i]);
        if (why) bad.push({ key, value: values[i], why });
      });
      if (!bad.length) return;
      // Kept before it leaves the folder's store: a page closed in between loses nothing.
      const aside = indexedDB.open(ASIDE_DB, 1);
      aside.onupgradeneeded = () => aside.result.createObjectStore("entries", { autoIncrement: true });
      const asideDb = await request(aside);
      const keeping = asideDb.transaction(["entries"], "readwrite");
      for (const b of bad) keeping.objectStore("entries").add({ key: b.key, value: b.value, why: b.why, at: new Date() });
      await finished(keeping);
      asideDb.close();
      const removing = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      for (const b of bad) removing.objectStore(IDBFS.DB_STORE_NAME).delete(b.key);
      await finished(removing);
      const named = bad.map((b) => `"${String(b.key).replace(/^\/data\//, "")}" (${b.why})`).join(", ");
      notice(`stored ${bad.length === 1 ? "entry" : "entries"} ${named} could not be used; ` +
             `${bad.length === 1 ? "it is" : "they are"} kept aside in "${ASIDE_DB}", and the rest is loaded and saved as before`);
    } catch (err) {
      // Storage that cannot be read at all is told by the loading that follows.
    }
  }
  // At its first start the app copies its databases into the writable
  // folder while the menu animates; fetched now, beside the app, the copy
  // waits on no synchronous fetch.
  function prefetchFirstCopies() {
    const missing = Object.keys(assets.files).filter((p) => p.endsWith(".db") && !FS.analyzePath("/data/" + p).exists);
    return Promise.all(missing.map((path) =>
      fetch(resourceUrl(path))
        .then((r) => (r.ok ? r.arrayBuffer() : null))
        .then((b) => b && b.byteLength === assets.files[path][0] && prefetched.set(path, new Uint8Array(b)))
        .catch(() => {})));
  }
  // IndexedDB writes each sync in one transaction: a tab killed mid-sync keeps
  // the previous state whole. A file the app renamed while a sync read the
  // folder fails that sync only (an ErrnoError); the next one takes it up.
  // A sync that finds nothing new still costs the page a transaction, so a
  // tick first compares the folder's names, sizes and times with what the
  // last sync stored.
  const waiting = [];
  let storedStamp = null;
  function folderStamp() {
    const now = Date.now();
    let recent = false;
    const parts = [];
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === "." || name === "..") continue;
        const path = dir + "/" + name;
        const st = FS.stat(path);
        const time = st.mtime.getTime();
        if (time >= now - 1) recent = true; // a write in this same millisecond could follow unseen
        parts.push(path, st.size, time);
        if (FS.isDir(st.mode)) walk(path);
      }
    };
    walk("/data");
    return recent ? null : parts.join("|");
  }
  function persist() {
    if (!storing || !started) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    const stamp = folderStamp();
    if (stamp !== null && stamp === storedStamp) {
      waiting.splice(0).forEach((w) => w.resolve());
      return;
    }
    syncing = true;
    const settled = waiting.splice(0);
    FS.syncfs(false, (err) => {
      syncing = false;
      const transient = err instanceof FS.ErrnoError;
      if (err && !transient) storageLost(err);
      storedStamp = err ? null : stamp;
      if (transient) waiting.push(...settled);
      else settled.forEach((w) => (err ? w.reject(err) : w.resolve()));
      if (transient || syncAgain || waiting.length) {
        syncAgain = false;
        setTimeout(persist, transient ? 50 : 0);
      }
    });
  }
  // Resolves once everything written before the call is in storage.
  function persistNow() {
    return new Promise((resolve, reject) => {
      if (!storing) return reject(new Error("storage is not available"));
      waiting.push({ resolve, reject });
      if (syncing) syncAgain = true;
      else persist();
    });
  }
  // A change is stored right after it is made, so a reload or a closed tab
  // just after a tap keeps it; the once-a-second look stays as a backstop.
  let changeTimer = 0;
  function changed(path) {
    if (changeTimer || typeof path !== "string" || !path.startsWith("/data/")) return;
    changeTimer = setTimeout(() => {
      changeTimer = 0;
      persist();
    }, 20);
  }
  function watchWrites() {
    const pathOf = (x) => (x && typeof x === "object" ? x.path : x);
    for (const name of ["write", "close", "rename", "unlink", "truncate", "ftruncate", "mkdir", "rmdir"]) {
      const original = FS[name];
      if (typeof original !== "function") continue;
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        changed(pathOf(args[0]));
        if (name === "rename") changed(args[1]);
        return result;
      };
    }
  }
  setInterval(persist, 1000);
  addEventListener("pagehide", persist);

  // ---- sound: browsers start it only after a touch; it rests while the page is hidden
  let soundAllowed = false;
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function allowSound() {
    soundAllowed = true;
    const ctx = audioContext();
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume();
  }
  for (const type of ["pointerdown", "touchend", "mousedown", "keydown"]) {
    addEventListener(type, allowSound, true);
  }
  document.addEventListener("visibilitychange", () => {
    const ctx = audioContext();
    if (document.hidden) {
      persist();
      if (ctx) ctx.suspend();
    } else if (ctx && soundAllowed) {
      ctx.resume();
    }
  });

  // Input that arrives between frames runs at once, inside the touch, so an
  // edit box opens the phone's keyboard and a link its tab.
  for (const type of ["mouseup", "touchend"]) {
    addEventListener(type, () => started && Module._velmora_pump(), false);
  }

  // ---- the browser's back gesture is the app's back key
  history.replaceState({ velmora: "base" }, "");
  history.pushState({ velmora: "app" }, "");
  addEventListener("popstate", () => {
    if (!started || ended) return;
    history.pushState({ velmora: "app" }, "");
    Module._velmora_web_key(6);
  });

  // ---- the phone's keyboard: a hidden text field holds the focus while an edit box has it
  // As the desktop's decoder takes bytes: a lone surrogate is U+FFFD (the
  // encoder would pair it with whatever follows), control characters go (a
  // NUL would end the text), line breaks and the rest stay.
  function wellFormed(text) {
    let out = "";
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      if (c >= 0xd800 && c <= 0xdbff) {
        const d = i + 1 < text.length ? text.charCodeAt(i + 1) : 0;
        if (d >= 0xdc00 && d <= 0xdfff) {
          out += text[i] + text[++i];
        } else {
          out += "\ufffd";
        }
      } else if (c >= 0xdc00 && c <= 0xdfff) {
        out += "\ufffd";
      } else if (!((c < 0x20 && c !== 0x0a && c !== 0x0d) || (c >= 0x7f && c < 0xa0))) {
        out += text[i];
      }
    }
    return out;
  }
  function sendText(text, composing) {
    const p = allocateUTF8(wellFormed(text));
    Module._velmora_web_text(p, composing ? 1 : 0);
    _free(p);
  }
  for (const type of ["keydown", "keyup", "keypress"]) {
    keyboard.addEventListener(type, (e) => {
      e.stopPropagation(); // the app hears this field's keys only as text
      if (type !== "keydown" || e.isComposing) return;
      const code = { Backspace: 8, Enter: 13, Escape: 6 }[e.key];
      if (code && !(code === 8 && keyboard.value)) {
        e.preventDefault();
        Module._velmora_web_key(code);
      }
    });
  }
  keyboard.addEventListener("compositionupdate", (e) => sendText(e.data || "", true));
  keyboard.addEventListener("compositionend", (e) => {
    sendText(e.data || "", false);
    keyboard.value = "";
  });
  keyboard.addEventListener("input", (e) => {
    if (e.isComposing || e.inputType === "insertCompositionText") return;
    if (e.inputType === "deleteContentBackward") Module._velmora_web_key(8);
    else if (keyboard.value) sendText(keyboard.value, false);
    keyboard.value = "";
  });

  // ---- the offline copy: once the service worker runs the page, what was
  // read before it did and every picture not read yet go into its cache
  // (recitation clips and music stay on demand). The worker fetches them
  // itself: read here, their bytes would be garbage the page's collector
  // sweeps while the menu animates.
  // offlineReady resolves once every file is held and rejects with the names
  // that failed; those are asked for again a minute later (or when the
  // network comes back), which makes a new offlineReady.
  const RETRY_MS = 60000;
  let offlineAttempt = null;
  function newAttempt() {
    let settle;
    const promise = new Promise((resolve, reject) => (settle = { resolve, reject }));
    promise.catch(() => {}); // a caller need not look
    offlineAttempt = { promise, settle, done: false };
    return offlineAttempt;
  }
  newAttempt();
  let retryTimer = 0;
  function fillCache() {
    clearTimeout(retryTimer);
    retryTimer = 0;
    const controller = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!controller) return;
    const attempt = offlineAttempt.done ? newAttempt() : offlineAttempt;
    const paths = [...new Set([...read, ...Object.keys(assets.files).filter((p) => !p.endsWith(".mp3"))])];
    const byUrl = new Map(paths.map((p) => [new URL(resourceUrl(p), location.href).href, p]));
    const channel = new MessageChannel();
    channel.port1.onmessage = (e) => {
      attempt.done = true;
      const failed = ((e.data && e.data.failed) || []).map((u) => byUrl.get(u) || u);
      if (failed.length === 0) return attempt.settle.resolve();
      const err = new Error("the offline copy lacks " + failed.join(", "));
      err.files = failed;
      attempt.settle.reject(err);
      console.warn("velmora: " + err.message);
      notice("部分文件未能离线保存，稍后重试");
      retryTimer = setTimeout(fillCache, RETRY_MS);
    };
    controller.postMessage({ velmora: "fill", urls: [...byUrl.keys()] }, [channel.port2]);
  }
  addEventListener("online", () => offlineAttempt.done && retryTimer && fillCache());
  function whenControlled() {
    if (!("serviceWorker" in navigator) || !navigator.serviceWorker) return;
    if (navigator.serviceWorker.controller) setTimeout(fillCache, 1000);
    else navigator.serviceWorker.addEventListener("controllerchange", () => setTimeout(fillCache, 1000), { once: true });
  }

  // ---- how long each frame's work takes (tools/web/measure.mjs reads it)
  const frameTimes = [];
  let frameStart = 0;

  // ---- the script driver
  window.velmora = {
    ready,
    // Script lines (an array or one text), run in virtual time; resolves with
    // the driver's notes, rejects with its "script:LINE: message".
    run(lines) {
      return ready.then(() => {
        const text = Array.isArray(lines) ? lines.join("\n") : String(lines);
        const p = allocateUTF8(text);
        const r = Module._velmora_run(p);
        _free(p);
        const out = JSON.parse(UTF8ToString(r));
        _free(r);
        if (out.code !== 0) throw new Error(out.error);
        return out.notes;
      });
    },
    dump() {
      if (!started) throw new Error("velmora has not started");
      const r = Module._velmora_dump();
      const text = UTF8ToString(r);
      _free(r);
      return text;
    },
    // Resolves once the service worker holds what a start without network
    // needs; rejects with the files that failed (err.files).
    get offlineReady() {
      return offlineAttempt.promise;
    },
    // Whether this start runs the build with threads (a cross-origin isolated page).
    get threads() {
      return threads;
    },
    // Milliseconds of work of each frame since the last call.
    takeFrameTimes() {
      return frameTimes.splice(0);
    },
    // Writes the origin's copy of the writable folder now.
    persist: persistNow,
  };

  // The app redraws only what changed since the last frame, so the canvas
  // must keep its pixels once a frame is shown.
  const getContext = canvas.getContext.bind(canvas);
  canvas.getContext = (kind, attributes) =>
    getContext(kind, /^(experimental-)?webgl/.test(kind) ? { ...attributes, preserveDrawingBuffer: true } : attributes);

  window.Module = {
    canvas,
    preRun: [
      () => {
        const feedback = params.get("feedback");
        if (feedback) ENV.VELMORA_FEEDBACK_URL = feedback;
        layOutResources();
        mountStorage();
        watchWrites();
      },
    ],
    preMainLoop() {
      frameStart = performance.now();
    },
    postMainLoop() {
      if (frameTimes.length < 100000) frameTimes.push(performance.now() - frameStart);
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    locateFile: (name) => {
      const file = threads ? name : name.replace(/^velmora\./, "velmora-st.");
      return file + "?v=" + (assets.shell[file] || "");
    },
    // The app could not be loaded or stopped: said on the page, not only in the console.
    onAbort(what) {
      const why = String((what && what.message) || what);
      if (started) {
        notice(`Velmora stopped (${why})`);
        return;
      }
      const wasm = /CompileError|wasm/i.test(why) || (what && what.name === "CompileError");
      const wasmName = threads ? "velmora.wasm" : "velmora-st.wasm";
      if (wasm) {
        // A bad copy may sit in the browser's cache under its lasting name.
        try {
          localStorage.setItem(REFETCH_KEY, "1");
        } catch (e) {}
      }
      Module.velmoraFailed(`Velmora cannot start: ${wasm ? `${wasmName} could not be loaded` : "it stopped"} (${why})`);
    },
    velmoraStarted() {
      started = true;
      try {
        localStorage.removeItem(REFETCH_KEY);
      } catch (e) {}
      try {
        sessionStorage.removeItem(RELOADED);
      } catch (e) {}
      statusBox.remove();
      canvas.focus();
      markStarted();
      whenControlled();
    },
    velmoraFailed(message) {
      statusBox.textContent = message;
      markFailed(new Error(message));
    },
    // A wasm that cannot be compiled (cut short, or packed twice by a host).
    velmoraEnded() {
      ended = true;
      persist();
      document.body.insertAdjacentHTML("beforeend", '<div id="status">再见</div>');
    },
    velmoraTyping(on) {
      if (on) {
        keyboard.value = "";
        keyboard.focus({ preventScroll: true });
      } else {
        keyboard.blur();
        canvas.focus();
      }
    },
  };

  // ---- which build starts. Threads need a cross-origin isolated page: our
  // server sends the headers, and the service worker adds them to what it
  // serves, so a host that sends none gets them after one reload under the
  // worker. Where that cannot be had (no HTTPS, workers refused) the build
  // without threads starts, and says once what it lacks.
  const RELOADED = "velmora-reloaded";
  let threads = true;
  const wantWorker = params.get("sw") !== "0";
  const canWorker = wantWorker && window.isSecureContext && "serviceWorker" in navigator && !!navigator.serviceWorker;

  function controlled(registration, ms) {
    return new Promise((resolve, reject) => {
      if (navigator.serviceWorker.controller) return resolve();
      const timer = setTimeout(() => reject(new Error("the service worker took too long")), ms);
      navigator.serviceWorker.addEventListener("controllerchange", () => {
        clearTimeout(timer);
        resolve();
      }, { once: true });
      const worker = registration.installing || registration.waiting;
      if (worker) {
        worker.addEventListener("statechange", () => {
          if (worker.state === "redundant") {
            clearTimeout(timer);
            reject(new Error("the service worker could not be installed"));
          }
        });
      }
    });
  }

  async function chooseBuild(registering) {
    if (params.get("threads") === "0") return "single"; // to measure it where threads could run
    if (self.crossOriginIsolated) return "threads";
    if (!canWorker) {
      notice(window.isSecureContext ? "浏览器不让本站离线：可以使用，但不能离线" : "不是 HTTPS 地址：可以使用，但不能离线");
      return "single";
    }
    let reloaded = false;
    try {
      reloaded = sessionStorage.getItem(RELOADED) === "1";
    } catch (e) {}
    if (!reloaded && !navigator.serviceWorker.controller) {
      try {
        await controlled(await registering, 20000);
        sessionStorage.setItem(RELOADED, "1");
        location.reload();
        return "reloading";
      } catch (e) {
        console.warn("velmora: " + e.message);
        notice("离线副本装不上：可以使用，但不能离线");
        return "single";
      }
    } else if (!reloaded) {
      // Controlled, yet not isolated: this page was loaded before the worker ran it.
      try {
        sessionStorage.setItem(RELOADED, "1");
        location.reload();
        return "reloading";
      } catch (e) {}
    }
    notice("浏览器未能隔离本页：已用简化方式启动");
    return "single";
  }

  const registering = canWorker
    ? navigator.serviceWorker.register("sw.js").catch((e) => {
        console.warn("velmora: no offline copy (" + e.message + ")");
        throw e;
      })
    : Promise.reject(new Error("no service worker"));
  registering.catch(() => {});

  // After the app failed to load, its files are fetched past the browser's
  // cache first, replacing what it kept.
  const REFETCH_KEY = "velmora-refetch-app";
  function refetchAppIfFailed() {
    let failed = false;
    try {
      failed = localStorage.getItem(REFETCH_KEY) === "1";
    } catch (e) {}
    if (!failed) return Promise.resolve();
    return Promise.all(["velmora.js", "velmora.wasm", "velmora.worker.js"].map((name) =>
      fetch(Module.locateFile(name), { cache: "reload" }).then((r) => r.arrayBuffer()).catch(() => {})));
  }
  fetch("assets.json")
    .then((r) => {
      if (!r.ok) throw new Error("assets.json: HTTP " + r.status);
      return r.json();
    })
    .then(async (manifest) => {
      assets = manifest;
      const build = await chooseBuild(registering);
      if (build === "reloading") return;
      threads = build === "threads";
      const name = threads ? "velmora.js" : "velmora-st.js";
      if (!assets.shell[name]) throw new Error(name + " is not part of this build");
      await refetchAppIfFailed();
      const script = document.createElement("script");
      script.src = name + "?v=" + assets.shell[name];
      script.onerror = () => Module.velmoraFailed(name + " could not be loaded");
      document.body.appendChild(script);
    })
    .catch((e) => Module.velmoraFailed("Velmora cannot start: " + e.message));
})();
