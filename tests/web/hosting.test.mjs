// The site where a school would put it: a plain static server that sends no
// special headers (Python's http.server), a subfolder of a host, and an
// address the browser does not trust (a classroom laptop on the local
// network, plain HTTP); and a change kept by a reload right after it.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { PHONE, SITE, chooseModule, dump, launchBrowser, run, shown, startSite, started } from "./browser.mjs";

// Python's static server on HOST, serving ROOT; resolves with its port.
function staticServer(root, host) {
  return new Promise((resolve, reject) => {
    const proc = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", host, "--directory", root],
                       { stdio: ["ignore", "pipe", "ignore"] }); // its request log goes to stderr, unread
    let out = "";
    proc.stdout.on("data", (b) => {
      out += b;
      const m = out.match(/port (\d+)/);
      if (m) resolve({ proc, port: Number(m[1]) });
    });
    proc.on("exit", (code) => reject(new Error(`http.server ended (${code}): ${out}`)));
  });
}

let browser;
let plain;
let insecure;
let site;
let folder;
before(async () => {
  // The subfolder is the site itself, linked in below the server's root.
  folder = mkdtempSync(path.join(tmpdir(), "velmora-host-"));
  mkdirSync(path.join(folder, "school"));
  symlinkSync(path.resolve(SITE), path.join(folder, "school", "velmora"));
  symlinkSync(path.resolve(SITE), path.join(folder, "site"));
  plain = await staticServer(folder, "127.0.0.1");
  // A second loopback address under a host name: not "localhost" to the browser, so not a secure context.
  insecure = await staticServer(folder, "127.0.0.2");
  site = await startSite();
  browser = await launchBrowser(["--host-resolver-rules=MAP velmora.test 127.0.0.2"]);
});
after(async () => {
  await browser?.close();
  plain?.proc.kill();
  insecure?.proc.kill();
  site?.server.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// A fresh context's page, counting the page's own navigations.
async function fresh(options = {}) {
  const context = await browser.newContext({ ...PHONE, ...options });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.loads = 0;
  page.on("load", () => page.loads++);
  return { context, page };
}

const state = (page) => page.evaluate(() => ({
  isolated: self.crossOriginIsolated,
  threads: window.velmora.threads,
  notice: document.getElementById("notice").textContent,
  scope: navigator.serviceWorker?.controller ? navigator.serviceWorker.controller.scriptURL : null,
}));

// The loading screen, consent, the menu's start and one module opened.
const intoQuiz = ["wait 3", "tapnode yszc_btn_ok.png", "wait 1", "tapnode btn_start1.png", "wait 1.5"];

describe("any static host", () => {
  for (const [where, rel] of [["at the host's root", "site/"], ["in a subfolder", "school/velmora/"]]) {
    test(`a server without isolation headers, ${where}: one reload under the worker, then the app with threads`, async (t) => {
      const url = `http://127.0.0.1:${plain.port}/${rel}`;
      const { context, page } = await fresh();
      try {
        const t0 = Date.now();
        await page.goto(url);
        await started(page);
        t.diagnostic(`first visit started after ${Date.now() - t0} ms, ${page.loads} page loads`);
        let s = await state(page);
        assert.equal(page.loads, 2, "exactly one reload");
        assert.ok(s.isolated && s.threads, "isolated through the worker's headers, the threaded build runs");
        assert.ok(s.scope.startsWith(url), `the worker's scope is the site's own folder (${s.scope})`);
        await run(page, intoQuiz);
        await chooseModule(page, 2);
        assert.equal((await dump(page)).screen, "Game401GateSence");
        await page.evaluate(() => window.velmora.persist());
        await page.evaluate(() => window.velmora.offlineReady);

        const t1 = Date.now();
        await page.reload();
        await started(page);
        t.diagnostic(`second visit started after ${Date.now() - t1} ms`);
        assert.equal(page.loads, 3, "no reload on the second visit");
        s = await state(page);
        assert.ok(s.isolated && s.threads);
        // The manifest's start and scope stay in the subfolder.
        const manifest = await page.evaluate(async () => {
          const href = document.querySelector('link[rel="manifest"]').href;
          const m = await (await fetch(href)).json();
          return { start: new URL(m.start_url, href).href, scope: new URL(m.scope, href).href };
        });
        assert.equal(manifest.start, url);
        assert.equal(manifest.scope, url);

        await context.setOffline(true);
        await page.reload();
        await started(page);
        await run(page, ["wait 3", "tapnode btn_start1.png", "wait 1.5"]);
        assert.equal((await dump(page)).screen, "GateSence", "offline, from the worker's copy");
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
      }
    });
  }

  test("a worker that cannot be installed: one notice, no reload loop, the app without threads starts", async () => {
    const { context, page } = await fresh({ serviceWorkers: "block" });
    try {
      await page.goto(`http://127.0.0.1:${plain.port}/site/`);
      await started(page);
      const s = await state(page);
      assert.equal(page.loads, 1);
      assert.ok(!s.isolated && !s.threads);
      assert.match(s.notice, /不能离线/);
      await run(page, intoQuiz);
      assert.equal((await dump(page)).screen, "GateSence");
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
});

describe("an address the browser does not trust", () => {
  test("plain HTTP by a host name: the build without threads starts and says once what it lacks", async (t) => {
    const { context, page } = await fresh();
    try {
      const t0 = Date.now();
      await page.goto(`http://velmora.test:${insecure.port}/site/`);
      await started(page);
      t.diagnostic(`started after ${Date.now() - t0} ms`);
      const s = await state(page);
      assert.equal(await page.evaluate(() => window.isSecureContext), false);
      assert.ok(!s.isolated && !s.threads);
      assert.equal(s.notice, "不是 HTTPS 地址：可以使用，但不能离线");
      // Pictures arrive without the loader thread; a module's screen is drawn from them.
      await run(page, intoQuiz);
      await chooseModule(page, 2);
      const d = await dump(page);
      assert.equal(d.screen, "Game401GateSence");
      assert.ok(d.nodes.some((n) => n.type === "ListView" && n.items > 0), "the quiz list is filled");
      await run(page, ["tap 50 60", "wait 1.5"]);
      assert.equal((await dump(page)).screen, "GameSence401");
      // A change is stored there too.
      await page.waitForTimeout(250);
      await page.reload();
      await started(page);
      assert.equal((await dump(page)).settings.savedItemNo, 2);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
});

describe("nothing lost", () => {
  test("a reload 250 ms after each of 20 random changes keeps every one", async () => {
    const { context, page } = await fresh();
    try {
      await page.goto(site.url);
      await started(page);
      await run(page, intoQuiz);
      // A fixed seed: the same walk every run.
      let seed = 20270105;
      const next = () => ((seed = (seed * 1103515245 + 12345) % 2147483648), seed);
      let last = (await dump(page)).settings.savedItemNo ?? 0;
      const kept = [];
      for (let i = 0; i < 20; i++) {
        let n;
        do n = 1 + (next() % 5); while (n === last);
        await chooseModule(page, n);
        assert.equal((await dump(page)).settings.savedItemNo, n);
        await page.waitForTimeout(250);
        await page.reload();
        await started(page);
        await run(page, ["wait 3"]);
        const d = await dump(page);
        kept.push(d.settings.savedItemNo === n);
        assert.equal(d.settings.savedItemNo, n, `change ${i + 1} (module ${n}) survived the reload`);
        assert.ok(shown(d, "btn_start1.png"));
        await run(page, ["tapnode btn_start1.png", "wait 1.5"]);
        last = n;
      }
      assert.equal(kept.filter(Boolean).length, 20);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
});
