// What the browser suite shares: the site on a local server, Debian's
// Chromium through playwright-core, and the app's script driver and dump.
import { chromium } from "playwright-core";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../tools/web/serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const SITE = process.env.VELMORA_WEB_SITE || path.join(here, "../../build-web/site");
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const TABLET = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// Nothing reaches past this machine: no updates, sync, QUIC or first-run pages.
const FLAGS = ["--no-first-run", "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--disable-quic"];

export async function startSite() {
  if (!existsSync(path.join(SITE, "assets.json"))) {
    throw new Error(`no site in ${SITE}: run bash scripts/web.sh --build`);
  }
  const server = await startServer(SITE, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// VELMORA_CHROMIUM_ARGS adds switches, e.g. to compare the figures of tools/web/measure.mjs.
export function launchBrowser(args = []) {
  const extra = (process.env.VELMORA_CHROMIUM_ARGS || "").split(/\s+/).filter(Boolean);
  return chromium.launch({ executablePath: process.env.VELMORA_CHROMIUM || "/usr/bin/chromium",
                           args: [...FLAGS, ...args, ...extra] });
}

// A page of a fresh context (its own storage) with the app started.
export async function openApp(browser, url, device = PHONE) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  await page.goto(url);
  await started(page);
  return { context, page };
}

// Runs `body(page, context)` on a freshly started app, and closes its context however it ends.
export async function withApp(browser, url, device, body) {
  if (typeof device === "function") [device, body] = [PHONE, device];
  const { context, page } = await openApp(browser, url, device);
  try {
    await body(page, context);
  } finally {
    await context.close();
  }
}

export async function started(page) {
  await page.waitForFunction(() => window.velmora && window.velmora.ready, null, { timeout: 30000 });
  await page.evaluate(() => window.velmora.ready);
}

export async function run(page, lines) {
  return page.evaluate((l) => window.velmora.run(l), lines);
}

export async function dump(page) {
  return JSON.parse(await page.evaluate(() => window.velmora.dump()));
}

// The topmost touchable node showing `name` (its picture or text), as tapnode finds it.
export function findNode(d, name) {
  const hits = d.nodes.filter((n) => n.onscreen && (n.picture === name || n.text === name));
  return hits[hits.length - 1] || null;
}

// A node's centre in CSS pixels of the page (the dump's origin is bottom-left).
export function centreOf(d, node) {
  const [x0, y0, x1, y1] = node.box;
  // The window is the page's viewport, in CSS pixels.
  const [, h] = d.window;
  return { x: (x0 + x1) / 2, y: h - (y0 + y1) / 2 };
}

// A real tap through the browser's touch input on the node showing `name`.
export async function touch(page, name) {
  const d = await dump(page);
  const node = findNode(d, name);
  if (!node) throw new Error(`nothing showing "${name}" on ${d.screen}`);
  const { x, y } = centreOf(d, node);
  await page.touchscreen.tap(x, y);
}

// A finger put down at `from`, moved in steps to `to` and lifted, through the browser's touch input.
export async function drag(page, from, to, steps = 8) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// A road of tests/scripts/ as it stands, and the dumps it wrote (read from the page's file system).
export async function runRoad(page, scriptName) {
  const text = readFileSync(path.join(here, "../scripts", scriptName), "utf8");
  await run(page, text);
  const names = [...text.matchAll(/^dump\s+(\S+)/gm)].map((m) => m[1]);
  const dumps = await page.evaluate((files) => Object.fromEntries(files.map((f) => [f, FS.readFile("/" + f, { encoding: "utf8" })])), names);
  return Object.fromEntries(Object.entries(dumps).map(([k, v]) => [k, JSON.parse(v)]));
}

// A text of the site's strings.plist.
export function uiText(key) {
  const plist = readFileSync(path.join(SITE, "res", "strings.plist"), "utf8");
  const m = plist.match(new RegExp(`<key>${key}</key>\\s*<string>([^<]*)</string>`));
  return m ? m[1] : null;
}

// The opening every road shares: the loading screen, consent, the menu's start button.
export const TO_GATE = ["wait 3", "tapnode yszc_btn_ok.png", "wait 1", "tapnode btn_start1.png", "wait 1.5"];

export const shown = (d, name) => d.nodes.some((n) => n.onscreen && (n.picture === name || n.text === name));

// From the first start to module `n` of the gate.
export async function toModule(page, n) {
  await run(page, TO_GATE);
  await chooseModule(page, n);
}

// On the gate: swiped one card at a time (towards the later modules, then
// back) until module `n` shows, then chosen.
export async function chooseModule(page, n) {
  const swipe = (xs) => [`down ${xs[0]} 45`, ...xs.slice(1).map((x) => `move ${x} 45`), "wait 0.5",
                         `up ${xs[xs.length - 1]} 45`, "wait 1"];
  const later = swipe([90, 80, 70, 60, 50, 40, 30]);
  const earlier = swipe([10, 20, 30, 40, 50, 60, 70]);
  for (let i = 0; i < 8 && !shown(await dump(page), `gatebg_${n}.png`); i++) {
    await run(page, i < 4 ? later : earlier);
  }
  await run(page, [`tapnode gatebg_${n}.png`, "wait 1.5"]);
}

