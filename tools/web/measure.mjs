// Measures the browser build's goals in headless Chromium on this machine
// (not a test: it prints figures). Usage: node tools/web/measure.mjs [--url URL] [--single]
// --url measures a site already online (a static host, a classroom laptop)
// instead of the built one on a server of its own; --single starts the build
// without threads, as a page that cannot be cross-origin isolated does.
// First and second visit: bytes transferred and time from navigation to the
// menu shown; each frame's work while the menu animates, while a 320-poem
// list is flicked and while the gate stands still (with its WebGL draw calls);
// the page's memory (JS heap + WebAssembly memory) after walking every module.
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { PHONE, chooseModule, dump, launchBrowser, run, startSite, started } from "../../tests/web/browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));

const argv = process.argv.slice(2);
const option = (name) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : null;
};
const own = option("--url") ? null : await startSite();
const server = own?.server;
let url = option("--url") || own.url;
if (argv.includes("--single")) url += (url.includes("?") ? "&" : "?") + "threads=0";
const browser = await launchBrowser();
const context = await browser.newContext(PHONE);
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await cdp.send("Network.enable");
let bytes = 0;
cdp.on("Network.loadingFinished", (e) => (bytes += e.encodedDataLength));

// Milliseconds from navigation start to the first frame that shows the menu, settled.
async function menuShown() {
  await started(page);
  return page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      const d = JSON.parse(window.velmora.dump());
      if (d.screen === "MenuSence" && d.transition === null) resolve(performance.now());
      else requestAnimationFrame(look);
    };
    look();
  }));
}

function stats(times) {
  const s = [...times].sort((a, b) => a - b);
  const at = (q) => (s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))].toFixed(2) : "-");
  return `${s.length} frames, work p50 ${at(0.5)} ms, p99 ${at(0.99)} ms, max ${at(1)} ms`;
}

async function frames(ms) {
  await page.evaluate(() => window.velmora.takeFrameTimes());
  await page.waitForTimeout(ms);
  return page.evaluate(() => window.velmora.takeFrameTimes());
}

// The time between the page's animation frames, from each to the next, as
// the browser shows them (its compositing included).
async function startIntervals() {
  await page.evaluate(() => {
    const mine = (window.__intervals = []);
    let last = null;
    const step = (t) => {
      if (window.__intervals !== mine) return;
      if (last !== null) mine.push(t - last);
      last = t;
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
}
async function takeIntervals() {
  return page.evaluate(() => {
    const out = window.__intervals;
    window.__intervals = null;
    return out;
  });
}
const intervals = (times) => {
  const s = [...times].sort((a, b) => a - b);
  const late = times.filter((t) => t > 17).length;
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))].toFixed(1);
  return `frame intervals p50 ${at(0.5)} ms, p99 ${at(0.99)} ms, max ${at(1)} ms, ${late} of ${times.length} over 17 ms`;
};

async function countDraws(ms) {
  await page.evaluate(() => {
    const gl = GL.currentContext.GLctx;
    if (!gl.__counted) {
      gl.__counted = true;
      window.__draws = 0;
      for (const f of ["drawArrays", "drawElements"]) {
        const real = gl[f].bind(gl);
        gl[f] = (...a) => (window.__draws++, real(...a));
      }
    }
    window.__draws = 0;
  });
  await page.waitForTimeout(ms);
  return page.evaluate(() => window.__draws);
}

// From a host without isolation headers the first visit reloads once, which
// restarts the page's own clock: the time is taken here.
let loads = 0;
page.on("load", () => loads++);
const t0 = Date.now();
await page.goto(url);
await menuShown();
const first = Date.now() - t0;
const firstBytes = bytes;
console.log(`first visit: menu after ${first.toFixed(0)} ms (${loads} page loads), ${(firstBytes / 1e6).toFixed(2)} MB transferred before it`);
// The menu's first seconds, its titles dropping while the offline copy fills.
await startIntervals();
await page.waitForTimeout(3000);
console.log(`menu's first 3 s, first visit: ${intervals(await takeIntervals())}`);
await page.evaluate(() => window.velmora.offlineReady);

await run(page, ["tapnode yszc_btn_ok.png", "wait 0.5"]);
await startIntervals();
const menuWork = stats(await frames(5000));
console.log(`menu animating: ${menuWork}; ${intervals(await takeIntervals())}`);

bytes = 0;
await page.reload();
const second = await menuShown();
console.log(`second visit: menu after ${second.toFixed(0)} ms, ${(bytes / 1e6).toFixed(2)} MB over the network`);

// Consent was given on the first visit.
await run(page, ["tapnode btn_start1.png", "wait 1.5"]);
await page.waitForTimeout(500);
console.log(`gate standing still: ${stats(await frames(3000))}, ${await countDraws(2000)} WebGL draw calls in 2 s`);

// The anthology's list of all 320 poems, flicked up by a finger through the browser.
await chooseModule(page, 1);
const d = await dump(page);
const list = d.nodes.find((n) => n.type === "ListView" && n.onscreen && n.items >= 300);
const [x0, y0, x1, y1] = list.box;
const x = (x0 + x1) / 2, top = d.window[1] - y1, bottom = d.window[1] - y0;
await page.evaluate(() => window.velmora.takeFrameTimes());
await startIntervals();
for (let flick = 0; flick < 3; flick++) {
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y: bottom - 20, id: 1 }] });
  for (let i = 1; i <= 5; i++) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x, y: bottom - 20 - ((bottom - top - 60) * i) / 5, id: 1 }] });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await page.waitForTimeout(1200);
}
const listWork = stats(await page.evaluate(() => window.velmora.takeFrameTimes()));
console.log(`320-poem list flicked ${list.items} items: ${listWork}; ${intervals(await takeIntervals())}`);

// Every module walked as the suite's roads walk it (tests/scripts/, from the
// module's own screen on), the timed game's first level and the review
// screen; back to the gate after each.
const roadInside = (name) => {
  const lines = readFileSync(path.join(here, "../../tests/scripts", name), "utf8").split("\n");
  const from = lines.findIndex((l) => /^tapnode gatebg_\d\.png/.test(l));
  return lines.slice(from + 1).filter((l) => l.trim() && !/^\s*(#|dump|shot)/.test(l));
};
const walks = {
  1: roadInside("anthology_done.script"),
  2: roadInside("quiz_open.script"),
  3: ["tapnode 1", "wait 3", "key 6", "wait 1.5"],
  4: roadInside("recite_done.script"),
  5: roadInside("ancient_done.script"),
};
async function backTo(screen) {
  for (let i = 0; i < 5 && (await dump(page)).screen !== screen; i++) await run(page, ["key 6", "wait 1.5"]);
}
await backTo("GateSence");
const grown = [];
for (let n = 1; n <= 5; n++) {
  await chooseModule(page, n);
  await run(page, walks[n]);
  await backTo("GateSence");
  grown.push(`${n}: ${((await page.evaluate(() => wasmMemory.buffer.byteLength)) / 1048576).toFixed(0)}`);
}
console.log(`WebAssembly memory after each module, MiB: ${grown.join(", ")}`);
await backTo("MenuSence");
await run(page, ["tapnode menu_review.png", "wait 1.5", "key 6", "wait 1.5"]);
await cdp.send("HeapProfiler.collectGarbage");
const heap = await cdp.send("Runtime.getHeapUsage");
const wasm = await page.evaluate(() => wasmMemory.buffer.byteLength);
// The browser's own account of the page: the window's JS heap with the
// array buffers it holds (the file system's files) and the WebAssembly
// memory; each thread's worker, whose count includes that same shared
// memory again; and the canvas.
const account = await page.evaluate(async () => {
  if (!performance.measureUserAgentSpecificMemory) return { window: 0, workers: [], other: 0 };
  const m = await performance.measureUserAgentSpecificMemory();
  const out = { window: 0, workers: [], other: 0 };
  for (const b of m.breakdown) {
    if (b.attribution.some((a) => a.scope === "DedicatedWorkerGlobalScope")) out.workers.push(b.bytes);
    else if (b.types.includes("JavaScript")) out.window += b.bytes;
    else out.other += b.bytes;
  }
  return out;
});
const mib = (b) => (b / 1048576).toFixed(1);
console.log(`after every module, by the browser's count: window ${mib(account.window)} MiB (JS and WebAssembly memory), ` +
            `${account.workers.length} thread workers ${account.workers.map(mib).join(", ")} MiB (each counting the shared memory), ` +
            `canvas and the rest ${mib(account.other)} MiB`);
console.log(`after every module: JS heap ${(heap.usedSize / 1048576).toFixed(1)} MiB + WebAssembly memory ${(wasm / 1048576).toFixed(1)} MiB = ${((heap.usedSize + wasm) / 1048576).toFixed(1)} MiB`);

await browser.close();
server?.close();
