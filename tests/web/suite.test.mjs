// The browser suite: the built site (scripts/web.sh --build) in Debian's
// headless Chromium, at a phone's size (390 x 844, touch, device scale 3) and
// a tablet's. Module roads run through window.velmora in virtual time; the
// consent dialog, the gate, a quiz drag and the back gesture go through the
// browser's own touch and key input.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { createServer, request as httpRequest } from "node:http";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import {
  PHONE, SITE, TABLET, TO_GATE, centreOf, chooseModule, drag, dump, launchBrowser, run, runRoad,
  shown, startSite, started, toModule, touch, uiText, withApp,
} from "./browser.mjs";
import { inkIn, readPng } from "./png.mjs";

let site;
let browser;
before(async () => {
  site = await startSite();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  site?.server.close();
});

const audio = (d, channel, op) => d.audio.filter((e) => e.channel === channel && e.op === op);
// What a screen shows: how many pictures of a name are on screen, the items of its lists,
// and its labels of one character (a grid's cells, a line's slots).
const onscreen = (d, picture) => d.nodes.filter((n) => n.onscreen && n.picture === picture).length;
const listSizes = (d) => d.nodes.filter((n) => n.type === "ListView").map((n) => n.items);
const singleCharacters = (d) =>
  d.nodes.filter((n) => n.onscreen && n.type === "Label" && [...(n.text || "")].length === 1 && /\p{Script=Han}/u.test(n.text)).length;
// The quiz's 40 poems and the trainer's 45, each with the textbook shelf's poems of
// its form after them, and the anthology's 320.
const QUIZ_POEMS = Number(uiText("game401_count") ?? 40), TRAINER_POEMS = Number(uiText("game51_count") ?? 45);
const ANTHOLOGY_POEMS = 320;
// The five modules and the library.
const GATE_CARDS = 6;

// One road per module, as the binary walks them (tests/scripts/), checked at its main stops.
describe("module roads through window.velmora", () => {
  const roads = {
    "consent_and_gate.script": (d) => {
      assert.ok(shown(d["menu_first.json"], "yszc_btn_ok.png"), "the first start asks for consent");
      assert.equal(d["links.json"].urls.length, 2, "both links open a page");
      assert.equal(d["gate_first.json"].screen, "GateSence");
      assert.ok(shown(d["gate_first.json"], "gatebg_1.png"), "the gate shows the first module");
      assert.deepEqual(listSizes(d["gate_first.json"]), [GATE_CARDS]);
      assert.equal(d["gate_chosen.json"].screen, "Game401GateSence");
      assert.deepEqual(listSizes(d["gate_chosen.json"]), [QUIZ_POEMS], "the chosen module lists its poems");
      assert.equal(d["gate_stored.json"].settings.savedItemNo, 2);
      assert.equal(d["menu_last.json"].screen, "MenuSence");
    },
    "anthology_done.script": (d) => {
      assert.equal(d["search_all.json"].screen, "Game120SearchSence");
      const open = d["reader_open.json"];
      assert.equal(open.screen, "Game120DetailSence");
      assert.ok(audio(open, "clip", "play").some((e) => /^game120_shi\/shi_\d{3}\.mp3$/.test(e.file)), "the poem is recited");
      assert.ok(audio(d["reader_seek.json"], "clip", "seek").length >= 1, "the slider seeks");
      assert.equal(d["search_second.json"].screen, "Game120SearchSence");
      assert.ok(listSizes(d["search_all.json"]).includes(ANTHOLOGY_POEMS), "the search lists every poem");
      const narrowed = listSizes(d["search_second.json"])[0];
      assert.ok(narrowed > 0 && narrowed < ANTHOLOGY_POEMS, `the criteria narrow the list (${narrowed})`);
    },
    "quiz_open.script": (d) => {
      assert.equal(d["list.json"].screen, "Game401GateSence");
      assert.deepEqual(listSizes(d["list.json"]), [QUIZ_POEMS]);
      assert.equal(d["quiz.json"].screen, "GameSence401");
      assert.equal(d["quiz.json"].settings.itemId_game401, 3);
      assert.equal(onscreen(d["quiz.json"], "game401_font_bg.png"), 20, "the quiz shows its 20 slots");
      assert.ok(singleCharacters(d["quiz.json"]) >= 20, "its loose characters are shown");
    },
    "recite_done.script": (d) => {
      assert.equal(d["list_first.json"].screen, "Game51GateSence");
      assert.deepEqual(listSizes(d["list_first.json"]), [TRAINER_POEMS]);
      assert.equal(onscreen(d["list_first.json"], "mark_done.png"), 0, "nothing is recited yet");
      assert.equal(d["poem.json"].screen, "GameSence51");
      // The trainer's rows play on the music channel. The next row waits for
      // the real mixer to finish the last, so in virtual time only the first is heard.
      const rows = audio(d["auto_end.json"], "music", "play").filter((e) => /^game51_shi_7_\w+\.mp3$/.test(e.file));
      assert.equal(rows[0]?.file, "game51_shi_7_title.mp3", "the walk starts at the title");
      assert.equal(d["list_back.json"].screen, "Game51GateSence");
      assert.deepEqual(listSizes(d["list_back.json"]), [TRAINER_POEMS], "back at the whole list");
    },
    "ancient_done.script": (d) => {
      assert.equal(d["search_all.json"].screen, "Game630SearchSence");
      const screens = Object.values(d).map((x) => x.screen);
      assert.ok(screens.includes("Game630DetailSence"), screens.join(" "));
      assert.ok(audio(Object.values(d).pop(), "clip", "play").some((e) => /^gushici\//.test(e.file)), "the poem is recited");
    },
  };
  // The roads touch by percent of a window of the design's shape, as the
  // binary runs them; a taller phone frames the design (see "the phone in the hand").
  const ROAD = { ...PHONE, viewport: { width: 480, height: 800 } };
  for (const [script, check] of Object.entries(roads)) {
    test(script, async () => {
      await withApp(browser, site.url, ROAD, async (page) => {
        check(await runRoad(page, script));
        assert.deepEqual(page.errors, []);
      });
    });
  }

  test("the timed game's level map and its first level", async () => {
    await withApp(browser, site.url, async (page) => {
      await toModule(page, 3);
      let d = await dump(page);
      assert.equal(d.screen, "Game590GateSence");
      assert.equal(d.settings.savedItemNo, 3);
      const levels = (x) => [onscreen(x, "game590_gate_open.png"), onscreen(x, "game590_gate_close.png")];
      assert.deepEqual(levels(d), [1, 34], "a page of 35 levels, only the first open");
      await run(page, ["tapnode 1", "wait 1.5"]);
      d = await dump(page);
      assert.equal(d.screen, "Game590GameSence");
      assert.equal(onscreen(d, "game590_select_font_bg.png"), 25, "the grid of 25 cells");
      const slots = onscreen(d, "game590_target_font_bg.png");
      assert.ok(slots === 5 || slots === 7, `a line of five or seven slots (${slots})`);
      // Every cell shows a character, and two slots their hints.
      assert.equal(singleCharacters(d), 25 + 2);
      await run(page, ["key 6", "wait 1.5"]);
      d = await dump(page);
      assert.equal(d.screen, "Game590GateSence");
      assert.deepEqual(levels(d), [1, 34], "back at the same page");
    });
  });

  test("a malformed line rejects with the driver's message", async () => {
    await withApp(browser, site.url, async (page) => {
      const error = await page.evaluate(() => window.velmora.run(["wait 1", "jump 3"]).then(() => null, (e) => e.message));
      assert.match(error, /^script:2: /);
    });
  });
});

describe("the phone in the hand", () => {
  test("consent, gate and module by touch; the back gesture and Escape go back", async () => {
    await withApp(browser, site.url, async (page) => {
      await run(page, ["wait 3"]);
      await touch(page, "yszc_btn_ok.png");
      await run(page, ["wait 1"]);
      let d = await dump(page);
      assert.ok(!shown(d, "yszc_btn_ok.png"), "consent given");
      assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), "running", "sound starts with the first touch");
      assert.ok(audio(d, "music", "play").length >= 1, "the menu plays its music");
      await touch(page, "btn_start1.png");
      await run(page, ["wait 1.5"]);
      d = await dump(page);
      assert.equal(d.screen, "GateSence");
      assert.deepEqual(listSizes(d), [GATE_CARDS]);
      await touch(page, "gatebg_1.png");
      await run(page, ["wait 1.5"]);
      d = await dump(page);
      assert.equal(d.screen, "Game120SearchSence");
      assert.ok(listSizes(d).includes(ANTHOLOGY_POEMS), "the search lists every poem");
      await page.goBack();
      await page.waitForFunction(() => history.state && history.state.velmora === "app");
      await run(page, ["wait 1.5"]);
      d = await dump(page);
      assert.equal(d.screen, "GateSence");
      assert.ok(shown(d, "gatebg_1.png"), "the gate shows its modules again");
      await page.keyboard.press("Escape");
      await run(page, ["wait 1.5"]);
      d = await dump(page);
      assert.equal(d.screen, "MenuSence");
      assert.ok(shown(d, "btn_start1.png"), "the menu shows its start button");
      assert.deepEqual(page.errors, []);
    });
  });

  test("a quiz character dragged onto its cell by touch", async () => {
    await withApp(browser, site.url, async (page) => {
      await runRoad(page, "quiz_open.script");
      const d = await dump(page);
      const want = uiText("game401_c1_3_1");
      const cell = d.nodes.filter((n) => n.picture === "game401_font_bg.png").sort((a, b) => a.tag - b.tag)[0];
      const piece = d.nodes.find((n) => n.type === "Label" && n.tag === 1 && n.text === want);
      assert.ok(cell && piece, "cell 1 and its character are on the screen");
      await drag(page, centreOf(d, piece), centreOf(d, cell));
      await run(page, ["wait 0.5"]);
      const after = await dump(page);
      assert.ok(audio(after, "effect", "play").some((e) => e.file === "game401_answer_right.mp3"), "the right answer sounds");
      const moved = after.nodes.find((n) => n.type === "Label" && n.text === want && Math.hypot(n.x - cell.x, n.y - cell.y) < 2);
      assert.ok(moved, "the character sits on cell 1");
    });
  });
});

describe("stored data and the offline copy", () => {
  test("a reload keeps the consent and the stored module; offline the app still starts", async () => {
    await withApp(browser, site.url, async (page, context) => {
      await toModule(page, 2);
      const before = (await dump(page)).settings;
      assert.equal(before.savedItemNo, 2);
      await page.evaluate(() => window.velmora.persist());
      await page.reload();
      await started(page);
      await run(page, ["wait 3"]);
      let d = await dump(page);
      assert.equal(d.screen, "MenuSence");
      assert.ok(!shown(d, "yszc_btn_ok.png"), "no second consent");
      assert.equal(d.settings.savedItemNo, 2);
      assert.equal(d.settings.user_id, before.user_id);

      await page.evaluate(() => window.velmora.offlineReady);
      await context.setOffline(true);
      await page.reload();
      await started(page);
      // The gate centres the stored module.
      await run(page, ["wait 3", "tapnode btn_start1.png", "wait 1.5", "tapnode gatebg_2.png", "wait 1.5"]);
      d = await dump(page);
      assert.equal(d.screen, "Game401GateSence", "offline, the gate opens a module");
      assert.deepEqual(page.errors, []);
    });
  });

  test("a favourite set in the reader is on the review screen after a reload", async () => {
    await withApp(browser, site.url, async (page) => {
      await toModule(page, 1);
      await run(page, ["tap 49 61.3", "wait 1.5", "tapnode btn_favourite.png", "wait 0.5"]);
      let d = await dump(page);
      assert.equal(d.screen, "Game120DetailSence");
      assert.ok(shown(d, "btn_favourite_on.png"), "the toggle is on");
      await page.evaluate(() => window.velmora.persist());
      await page.reload();
      await started(page);
      await run(page, ["wait 3", "tapnode menu_review.png", "wait 1.5"]);
      d = await dump(page);
      assert.equal(d.screen, "ReviewSence");
      assert.ok(d.nodes.some((n) => n.type === "Label" && n.text === "收藏 1 首"), "the count line");
      // Today's poem and the favourites; nothing due or learned: a line each, no list.
      const lists = d.nodes.filter((n) => n.type === "ListView");
      assert.equal(lists.length, 2);
      assert.equal(lists[1].items, 1, "the favourite is listed");
      assert.ok(d.nodes.some((n) => n.type === "Label" && n.text.startsWith("还没有学过的诗")),
                "the empty learned section's line");
      assert.deepEqual(page.errors, []);
    });
  });
});

describe("trouble in the browser", () => {
  test("a picture the server lacks and a blocked storage: a Chinese line each, the detail in the console, the app goes on", async () => {
    // The page's own requests, not the offline copy's, so the route sees them.
    const context = await browser.newContext({ ...PHONE, serviceWorkers: "block" });
    await context.addInitScript(() => {
      Object.defineProperty(window, "indexedDB", {
        get() {
          throw new DOMException("storage is blocked", "SecurityError");
        },
      });
    });
    // Every line the notice box shows, however briefly.
    await context.addInitScript(() => {
      window.shownNotices = [];
      addEventListener("DOMContentLoaded", () => {
        const box = document.getElementById("notice");
        new MutationObserver(() => {
          for (const line of box.children) {
            if (!window.shownNotices.includes(line.textContent)) window.shownNotices.push(line.textContent);
          }
        }).observe(box, { childList: true, subtree: true });
      });
    });
    await context.route(/\/res\/gatebg_3\.png/, (route) => route.fulfill({ status: 404 }));
    const page = await context.newPage();
    const warnings = [];
    page.on("console", (m) => m.type() === "warning" && warnings.push(m.text()));
    try {
      await page.goto(site.url);
      await started(page);
      await run(page, TO_GATE);
      assert.equal((await dump(page)).screen, "GateSence");
      assert.deepEqual(await page.evaluate(() => window.shownNotices),
                       ["这个浏览器不让保存，学习记录不会留下", "网站缺少一些内容，暂时打不开"]);
      assert.ok(warnings.some((w) => /resource "gatebg_3\.png" could not be fetched \(HTTP 404\)/.test(w)), warnings.join("\n"));
      assert.ok(warnings.some((w) => /does not let Velmora store its data/.test(w)));
    } finally {
      await context.close();
    }
  });
});

// The site through a server that can serve chosen files cut to half their
// length (whole as HTTP goes: the length it announces is the half's), on an
// origin of its own, so its offline copy starts empty.
async function startCuttingSite(inner) {
  const cut = new Set();
  const types = { ".wasm": "application/wasm", ".png": "image/png" };
  const server = createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\//, "");
    if (cut.has(rel)) {
      const bytes = readFileSync(path.join(SITE, rel));
      const half = bytes.subarray(0, bytes.length >> 1);
      res.writeHead(200, {
        "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp",
        "Cross-Origin-Resource-Policy": "same-origin", "Content-Type": types[path.extname(rel)] || "application/octet-stream",
        "Content-Length": half.length, "Cache-Control": "public, max-age=31536000, immutable",
      });
      res.end(half);
      return;
    }
    const up = httpRequest({ host: "127.0.0.1", port: inner.address().port, path: req.url, method: req.method, headers: req.headers },
      (answer) => {
        res.writeHead(answer.statusCode, answer.headers);
        answer.pipe(res);
      });
    up.on("error", () => res.destroy());
    req.pipe(up);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { server, cut, url: `http://127.0.0.1:${server.address().port}/` };
}

// Whether any of the origin's caches holds a file named like `name` (any ?v=).
function cachedAnywhere(page, name) {
  return page.evaluate(async (n) => {
    const url = new URL(n, location.href).href;
    for (const key of await caches.keys()) {
      if (await (await caches.open(key)).match(url, { ignoreSearch: true, ignoreVary: true })) return key;
    }
    return null;
  }, name);
}

// Until the service worker's install has ended, however it ended.
async function installSettled(page) {
  await page.waitForFunction(async () => {
    const all = await navigator.serviceWorker.getRegistrations();
    return all.every((r) => !r.installing);
  }, null, { timeout: 30000, polling: 200 });
}

describe("the offline copy holds only whole files", () => {
  let cutting;
  before(async () => {
    cutting = await startCuttingSite(site.server);
  });
  after(() => cutting?.server.close());

  test("a velmora.wasm served cut short is not kept, the page says so, and the next visit loads it whole", async () => {
    cutting.cut.clear();
    cutting.cut.add("velmora.wasm");
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    try {
      await page.goto(cutting.url);
      await page.waitForFunction(() => /velmora\.wasm/.test(document.getElementById("status")?.textContent || ""),
                                 null, { timeout: 30000 });
      assert.match(await page.textContent("#status"), /^Velmora cannot start: velmora\.wasm could not be loaded \(.+\)$/);
      await installSettled(page);
      assert.equal(await cachedAnywhere(page, "velmora.wasm"), null, "no offline copy holds the cut wasm");

      cutting.cut.clear();
      await page.reload();
      await started(page);
      await run(page, ["wait 3"]);
      assert.equal((await dump(page)).screen, "MenuSence");
    } finally {
      await context.close();
    }
  });

  test("a picture served cut short is not kept and is named; once mended it is kept", async () => {
    cutting.cut.clear();
    cutting.cut.add("res/menubg.png");
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const damaged = /resource "menubg\.png" is damaged \([^)]+\); it is not kept, and is fetched anew next time/;
    // The page shows one Chinese line; the detail goes to the console.
    const said = "有文件没有下载完整，联网后重新打开试试";
    let warnings = [];
    page.on("console", (m) => m.type() === "warning" && warnings.push(m.text()));
    const told = async (why) => {
      assert.equal(await page.textContent("#notice"), said, why);
      assert.ok(warnings.some((w) => damaged.test(w)), warnings.join("\n"));
      warnings = [];
    };
    try {
      await page.goto(cutting.url);
      await started(page);
      await run(page, ["wait 3"]);
      await told("read before the offline copy ran");
      await page.evaluate(() => window.velmora.offlineReady);
      assert.equal(await cachedAnywhere(page, "res/menubg.png"), null, "the offline copy left it out");

      // The next visit asks the server again, past the browser's cache: still cut, still not kept.
      await page.reload();
      await started(page);
      await run(page, ["wait 3"]);
      await told("still cut");
      await page.evaluate(() => window.velmora.offlineReady);
      assert.equal(await cachedAnywhere(page, "res/menubg.png"), null);

      cutting.cut.clear();
      await page.reload();
      await started(page);
      await run(page, ["wait 3"]);
      assert.equal(await page.textContent("#notice"), "", "the mended file is read whole");
      await page.evaluate(() => window.velmora.offlineReady);
      assert.equal(await cachedAnywhere(page, "res/menubg.png"), "velmora-res");
    } finally {
      await context.close();
    }
  });
});

describe("stored entries and typed text of the wrong kind", () => {
  test("an entry of the wrong kind and an unexpected one are named once and kept aside; saving goes on", async () => {
    await withApp(browser, site.url, async (page) => {
      await run(page, ["wait 3", "tapnode yszc_btn_ok.png", "wait 1"]);
      await page.evaluate(() => window.velmora.persist());
      // A string where the record belongs, and an entry with no kind at all.
      await page.evaluate(() => new Promise((resolve, reject) => {
        const open = indexedDB.open("/data");
        open.onsuccess = () => {
          const tx = open.result.transaction(["FILE_DATA"], "readwrite");
          const store = tx.objectStore("FILE_DATA");
          store.put("not a database", "/data/progress.db");
          store.put({ timestamp: new Date(), note: "who knows" }, "/data/odd");
          tx.oncomplete = () => {
            open.result.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
        open.onerror = () => reject(open.error);
      }));
      const warnings = [];
      page.on("console", (m) => m.type() === "warning" && warnings.push(m.text()));
      await page.reload();
      await started(page);
      assert.equal(await page.textContent("#notice"), "有些保存的记录读不出，已另放一边，其余照常");
      assert.ok(warnings.some((w) => /^velmora: stored entries "odd" \(neither a file nor a folder\), "progress\.db" \(a string, not a file\) could not be used; they are kept aside in "velmora-set-aside", and the rest is loaded and saved as before$/.test(w)),
                warnings.join("\n"));
      const d = await (async () => {
        await run(page, ["wait 3"]);
        return dump(page);
      })();
      assert.ok(!shown(d, "yszc_btn_ok.png"), "the consent stored before is loaded");
      const kept = await page.evaluate(() => new Promise((resolve) => {
        const open = indexedDB.open("velmora-set-aside");
        open.onsuccess = () => {
          const all = open.result.transaction(["entries"]).objectStore("entries").getAll();
          all.onsuccess = () => resolve(all.result.map((e) => [e.key, typeof e.value]));
        };
      }));
      assert.deepEqual(kept, [["/data/odd", "object"], ["/data/progress.db", "string"]]);

      // Saving goes on: a favourite survives the next reload.
      await run(page, ["tapnode btn_start1.png", "wait 1.5"]);
      await chooseModule(page, 1);
      await run(page, ["tap 49 61.3", "wait 1.5", "tapnode btn_favourite.png", "wait 0.5"]);
      await page.evaluate(() => window.velmora.persist());
      await page.reload();
      await started(page);
      await run(page, ["wait 3", "tapnode menu_review.png", "wait 1.5"]);
      const review = await dump(page);
      assert.ok(review.nodes.some((n) => n.type === "Label" && n.text === "收藏 1 首"), "the favourite was stored");
      assert.equal(await page.textContent("#notice"), "", "nothing left to set aside");
    });
  });

  test("typed text reaches the app well-formed: a lone surrogate is dropped, not paired, a NUL does not end it", async () => {
    await withApp(browser, site.url, async (page) => {
      await run(page, ["wait 3", "tapnode yszc_btn_ok.png", "tapnode comment_showbtn.png", "wait 1.2"]);
      const d = await dump(page);
      const at = centreOf(d, d.nodes.find((n) => n.type === "EditBox" && n.onscreen));
      await page.touchscreen.tap(at.x, at.y);
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === "keyboard");
      await page.evaluate(() => {
        const field = document.getElementById("keyboard");
        for (const text of ["\uD800前\uDC00后", "a\u0000bc", "末\uD83D"]) {
          field.value = text;
          field.dispatchEvent(new InputEvent("input", { inputType: "insertText", data: text }));
        }
      });
      await run(page, ["wait 0.1"]);
      const box = (await dump(page)).nodes.find((n) => n.type === "EditBox" && n.onscreen);
      assert.equal(box.text, "前后abc末");
      assert.deepEqual(page.errors, []);
    });
  });
});

describe("forms through fetch", () => {
  let server;
  let posts = [];
  before(async () => {
    server = createServer((req, res) => {
      let body = "";
      req.on("data", (c) => (body += c));
      req.on("end", () => {
        if (req.method === "POST") posts.push({ url: req.url, body, type: req.headers["content-type"] });
        res.writeHead(200, { "Access-Control-Allow-Origin": "*", "Content-Type": "text/plain" }).end("ok");
      });
    });
    await new Promise((r) => server.listen(0, "127.0.0.1", r));
  });
  after(() => server.close());

  test("a comment typed on the phone's keyboard is posted once, as the desktop posts it", async () => {
    const base = `http://127.0.0.1:${server.address().port}`;
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    try {
      await page.goto(site.url + "?feedback=" + encodeURIComponent(base));
      await started(page);
      await run(page, ["wait 3", "tapnode yszc_btn_ok.png", "tapnode comment_showbtn.png", "wait 1.2"]);
      let d = await dump(page);
      assert.equal(d.screen, "CommentSence");
      const box = d.nodes.find((n) => n.type === "EditBox" && n.onscreen);
      const at = centreOf(d, box);
      await page.touchscreen.tap(at.x, at.y);
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === "keyboard");
      const typed = "意见 &userid=123 +%= 100%";
      await page.keyboard.insertText(typed);
      await run(page, ["wait 0.1"]);
      d = await dump(page);
      assert.ok(d.nodes.some((n) => n.type === "EditBox" && n.text === typed), "the edit box holds the typed text");
      await run(page, ["tapnode comment_btn_commit.png", "wait 0.2"]);
      d = await dump(page);
      assert.equal(d.http.length, 1);
      assert.equal(d.http[0].url, base + "/app/addComment.php");
      assert.ok(d.http[0].body.includes("comment=" + encodeURIComponent(typed).replace(/%20/g, "+")) ||
                d.http[0].body.includes("comment=" + encodeURIComponent(typed)), d.http[0].body);
      for (let i = 0; i < 100 && posts.length === 0; i++) await page.waitForTimeout(50);
      assert.deepEqual(posts.map((p) => [p.url, p.body]), [["/app/addComment.php", d.http[0].body]]);
      assert.equal(posts[0].type, "application/x-www-form-urlencoded");
      await run(page, ["wait 2"]);
      assert.equal(posts.length, 1, "one post per confirmation");
    } finally {
      await context.close();
    }
  });
});

// What a person would look at: each module's main screen at the phone's and
// the tablet's size, every text inside the window and drawn (not blank). The
// pictures stay in build-web/shots/ for a look.
describe("screens as drawn", () => {
  const shotsDir = path.join(SITE, "..", "shots");
  const modules = [
    [1, "anthology", "Game120SearchSence"],
    [2, "quiz", "Game401GateSence"],
    [3, "timed", "Game590GateSence"],
    [4, "recite", "Game51GateSence"],
    [5, "ancient", "Game630SearchSence"],
    ["review", "review", "ReviewSence"],
  ];
  for (const [device, size] of [["phone", PHONE], ["tablet", TABLET]]) {
    for (const [n, name, screen] of modules) {
      test(`${name} on the ${device}`, async () => {
        mkdirSync(shotsDir, { recursive: true });
        await withApp(browser, site.url, size, async (page) => {
          if (n === "review") await run(page, ["wait 3", "tapnode yszc_btn_ok.png", "wait 1", "tapnode menu_review.png", "wait 1.5"]);
          else await toModule(page, n);
          await run(page, ["wait 1"]);
          // Two real frames: the script drew nothing, the page draws the state it left.
          await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
          const d = await dump(page);
          assert.equal(d.screen, screen);
          const png = await page.screenshot();
          writeFileSync(path.join(shotsDir, `${device}-${name}.png`), png);
          const image = readPng(png);
          const scale = image.width / d.window[0];
          const [w, h] = d.window;
          for (const label of d.nodes.filter((x) => x.type === "Label" && x.onscreen && x.text && x.text.trim())) {
            const [x0, y0, x1, y1] = label.box;
            assert.ok(x0 >= -1 && y0 >= -1 && x1 <= w + 1 && y1 <= h + 1, `"${label.text}" is cut by the window's edge`);
            const box = { x: x0 * scale, y: (h - y1) * scale, w: (x1 - x0) * scale, h: (y1 - y0) * scale };
            assert.ok(inkIn(image, box), `"${label.text}" is not drawn`);
          }
          assert.deepEqual(page.errors, []);
          assert.equal(await page.textContent("#notice"), "", "no resource or storage trouble was reported");
        });
      });
    }
  }
});
