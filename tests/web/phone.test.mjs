// A pupil's phone: leaving from the menu, the closed page, a notice offline,
// the design's shape on a tall screen, touch targets of a fingertip, the
// site's own documents and icons, and a first visit that fetches each file once.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import {
  CHROMIUM_FLAGS, PHONE, TO_GATE, chooseModule, dump, launchBrowser, run, shown, startSite, started, touch, withApp,
} from "./browser.mjs";
import { readPng } from "./png.mjs";
import { chromium } from "playwright-core";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

const SMALL = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const LEAST = 44;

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

const noticeText = (page) => page.evaluate(() => document.getElementById("notice").innerText.trim());
const waitForNotice = (page, text) =>
  page.waitForFunction((t) => document.getElementById("notice").innerText.includes(t), text, { timeout: 10000 });

// A dump's node box as a CSS rectangle of the page (origin top-left).
function cssRect(d, [x0, y0, x1, y1]) {
  const h = d.window[1];
  return { left: x0, top: h - y1, right: x1, bottom: h - y0 };
}
const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
// What a finger can touch on the screen: buttons, fields, pictures the screen tests itself, rows.
const targets = (d) => d.nodes.filter((n) => n.onscreen && n.hit && n.type !== "ListView" && n.type !== "ScrollView");

// WCAG contrast of two "rgb(r, g, b)" colours.
function contrast(a, b) {
  const lum = (c) => {
    const [r, g, bl] = c.match(/\d+/g).slice(0, 3).map((v) => {
      const s = Number(v) / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

describe("leaving, as a phone app does in a browser", () => {
  test("one back on the menu asks; a second within two seconds leaves to the page before", async () => {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    try {
      await page.goto(site.url + "html/yhxy/yhxy_velmorareader.html");
      await page.goto(site.url);
      await started(page);
      await run(page, ["wait 3", "tapnode yszc_btn_ok.png", "wait 1"]);
      const length = await page.evaluate(() => history.length);
      await page.evaluate(() => history.back());
      await waitForNotice(page, "再按一次返回键退出");
      assert.equal(await noticeText(page), "再按一次返回键退出");
      assert.equal((await dump(page)).screen, "MenuSence", "the menu goes on");
      assert.equal(await page.evaluate(() => history.length), length, "no page added or lost");
      await page.evaluate(() => history.back());
      await page.waitForURL(/yhxy_velmorareader\.html$/, { timeout: 10000 });
    } finally {
      await context.close();
    }
  });

  for (const [how, steps] of [
    ["退出", async (page) => touch(page, "btn_exit.png")],
    ["a second refusal of consent", async (page) => {
      await touch(page, "yszc_btn_cancel.png");
      await run(page, ["wait 0.5"]);
      await touch(page, "yszc_btn_second_exit.png");
    }],
  ]) {
    test(`${how} shows a closed page in readable colours; 重新打开 starts the app again`, async () => {
      await withApp(browser, site.url, async (page) => {
        await run(page, how === "退出" ? ["wait 3", "tapnode yszc_btn_ok.png", "wait 1"] : ["wait 3"]);
        await steps(page);
        await page.waitForSelector("#closed", { timeout: 10000 });
        const look = await page.evaluate(() => {
          const closed = document.getElementById("closed");
          const box = closed.getBoundingClientRect();
          const s = getComputedStyle(closed);
          return { text: closed.innerText, color: s.color, background: s.backgroundColor,
                   covers: box.width >= innerWidth && box.height >= innerHeight };
        });
        assert.match(look.text, /已关闭/);
        assert.ok(look.covers, "the whole page, not the app's dead buttons");
        assert.ok(contrast(look.color, look.background) >= 7, `${look.color} on ${look.background}`);
        const button = page.getByRole("button", { name: "重新打开" });
        const box = await button.boundingBox();
        assert.ok(box.width >= LEAST && box.height >= LEAST, JSON.stringify(box));
        await button.tap();
        await started(page);
        await run(page, ["wait 3"]);
        assert.equal((await dump(page)).screen, "MenuSence");
        assert.deepEqual(page.errors, []);
      });
    });
  }
});

describe("offline, in the reader", () => {
  test("a clip not kept gives one Chinese notice clear of every button, and 返回 takes its tap", async () => {
    await withApp(browser, site.url, async (page, context) => {
      await run(page, TO_GATE);
      await page.evaluate(() => window.velmora.persist());
      await page.evaluate(() => window.velmora.offlineReady);
      await context.setOffline(true);
      await page.reload();
      await started(page);
      await run(page, ["wait 3", "tapnode btn_start1.png", "wait 1.5", "tapnode gatebg_1.png", "wait 1.5",
                       "tapnode game120_search_list_itembg.png", "wait 1.5"]);
      await waitForNotice(page, "录音需要网络");
      let d = await dump(page);
      assert.equal(d.screen, "Game120DetailSence");
      assert.ok(shown(d, "game120_detail_btn_play.png"), "the play button is back");
      assert.ok(!d.nodes.some((n) => n.type === "Label" && /\d\d:\d\d \/ \d\d:\d\d/.test(n.text || "")), "no time line");
      // Tried again: still one line.
      await run(page, ["tapnode game120_detail_btn_play.png", "wait 0.5"]);
      await page.waitForTimeout(700);
      assert.equal(await noticeText(page), "录音需要网络");
      d = await dump(page);
      const notice = await page.evaluate(() => {
        const r = document.getElementById("notice").getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      });
      for (const n of targets(d)) {
        assert.ok(!overlaps(notice, cssRect(d, n.box)), `the notice covers ${n.picture || n.text || n.type}`);
      }
      await touch(page, "game120_detail_btn_back.png");
      await run(page, ["wait 1.5"]);
      assert.equal((await dump(page)).screen, "Game120SearchSence", "返回 took its tap");
      assert.deepEqual(page.errors, []);
    });
  });
});

describe("the phone's keyboard", () => {
  test("a tap on 搜索 ends the typing: the text field lets the focus go and the results show", async () => {
    await withApp(browser, site.url, async (page) => {
      await run(page, [...TO_GATE, "tapnode gatebg_1.png", "wait 1.5"]);
      let d = await dump(page);
      const field = d.nodes.filter((n) => n.type === "EditBox" && n.onscreen)[1];
      const [x0, y0, x1, y1] = field.box;
      await page.touchscreen.tap((x0 + x1) / 2, d.window[1] - (y0 + y1) / 2);
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === "keyboard");
      await page.keyboard.insertText("静夜思");
      await run(page, ["wait 0.1"]);
      await touch(page, "game120_search_btn.png");
      await page.waitForFunction(() => document.activeElement && document.activeElement.id !== "keyboard", null, { timeout: 5000 });
      d = await dump(page);
      assert.ok(d.nodes.some((n) => n.type === "EditBox" && n.text === "静夜思"), "the typed title stays in its field");
      assert.deepEqual(page.errors, []);
    });
  });
});

describe("离线录音", () => {
  // A profile on disk, as a phone's browser keeps: a private context holds
  // its offline copy in memory, and past some 90 MB there Chromium answers
  // the page's synchronous reads no more.
  test("takes every recitation clip into the offline copy; offline, every clip is there and a reader recites", async () => {
    const profile = mkdtempSync(path.join(tmpdir(), "velmora-profile-"));
    const context = await chromium.launchPersistentContext(profile, {
      ...PHONE, executablePath: process.env.VELMORA_CHROMIUM || "/usr/bin/chromium", args: CHROMIUM_FLAGS });
    const page = context.pages()[0] || (await context.newPage());
    page.errors = [];
    page.on("pageerror", (e) => page.errors.push(e.message));
    try {
      await page.goto(site.url);
      await started(page);
      {
      await run(page, ["wait 3", "tapnode yszc_btn_ok.png", "wait 1", "tapnode menu_review.png", "wait 1.5"]);
      await page.evaluate(() => window.velmora.offlineReady);
      let d = await dump(page);
      const offer = d.nodes.find((n) => n.onscreen && /^离线录音（\d+ MB）$/.test(n.text || ""));
      assert.ok(offer, "the review screen offers the clips with their size");
      const clips = await page.evaluate(() => Module.velmoraClips.bytes());
      assert.equal(offer.text, `离线录音（${Math.round(clips / 1e6)} MB）`);
      await run(page, [`tapnode ${offer.text}`, "wait 0.5"]);
      d = await dump(page);
      assert.ok(shown(d, "game120_sliderProgress.png") || d.nodes.some((n) => /^正在保存录音 \d+%$/.test(n.text || "")), "it shows how far it has come");
      await page.waitForFunction(() => Module.velmoraClips.progress() >= 1, null, { timeout: 240000, polling: 500 });
      await run(page, ["wait 0.5"]);
      assert.ok(shown(await dump(page), "录音已保存，离线也能听"));
      await page.evaluate(() => window.velmora.persist());

      await context.setOffline(true);
      await page.reload();
      await started(page);
      // Every clip the readers, the study mode and the trainer play, from the offline copy.
      const missing = await page.evaluate(async () => {
        const assets = await (await fetch("assets.json")).json();
        const paths = Object.keys(assets.files).filter((p) => p.endsWith(".mp3") && (p.includes("/") || p.includes("_shi_")));
        const lost = [];
        for (const p of paths) {
          const url = "res/" + p.split("/").map(encodeURIComponent).join("/") + "?v=" + assets.files[p][1];
          const r = await fetch(url).catch(() => null);
          if (!r || !r.ok || (await r.arrayBuffer()).byteLength !== assets.files[p][0]) lost.push(p);
        }
        return { lost, count: paths.length };
      });
      assert.ok(missing.count > 900, `${missing.count} clips`);
      assert.deepEqual(missing.lost, []);
      await run(page, ["wait 3", "tapnode btn_start1.png", "wait 1.5", "tapnode gatebg_1.png", "wait 1.5",
                       "tapnode game120_search_list_itembg.png", "wait 2"]);
      d = await dump(page);
      assert.equal(d.screen, "Game120DetailSence");
      assert.ok(shown(d, "game120_detail_btn_pause.png"), "reciting");
      assert.ok(d.nodes.some((n) => n.type === "Label" && /\d\d:\d\d \/ \d\d:\d\d/.test(n.text || "")), "a time line");
      assert.equal(await noticeText(page), "", "no notice");
      assert.deepEqual(page.errors, []);
      }
    } finally {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
});

// Walks the gate, both readers (with the kind list open) and the quiz, and
// gives every dump on the way.
async function walk(page) {
  const dumps = [];
  const keep = async () => dumps.push(await dump(page));
  await run(page, TO_GATE);
  await keep();
  await run(page, ["tapnode gatebg_1.png", "wait 1.5"]);
  await keep();
  await run(page, ["tapnode game120_search_dropdownlist.png"]);
  await keep();
  await run(page, ["tapnode game120_search_dropdownlist.png", "tapnode game120_search_list_itembg.png", "wait 1.5"]);
  await keep();
  await run(page, ["key 6", "wait 1.5", "key 6", "wait 1.5"]);
  await chooseModule(page, 2);
  await keep();
  await run(page, ["tapnode 1", "wait 1.5"]);
  await keep();
  await run(page, ["key 6", "wait 1.5", "key 6", "wait 1.5"]);
  await chooseModule(page, 5);
  await keep();
  await run(page, ["tapnode game630_search_listitembg.png", "wait 1.5"]);
  await keep();
  return dumps;
}

describe("the design on a phone", () => {
  test("at 390 x 844 the design keeps its shape: the heart and the seals are round, the frame centred", async () => {
    await withApp(browser, site.url, async (page) => {
      await run(page, ["wait 3", "tapnode yszc_btn_ok.png", "wait 1"]);
      const menu = await dump(page);
      await run(page, ["tapnode btn_start1.png", "wait 1.5", "tapnode gatebg_1.png", "wait 1.5",
                       "tapnode game120_search_list_itembg.png", "wait 1.5"]);
      const reader = await dump(page);
      const heart = reader.nodes.find((n) => n.onscreen && n.picture === "btn_favourite.png");
      assert.ok(heart, "the heart is in the reader");
      for (const n of [heart, ...menu.nodes.filter((m) => m.onscreen && /^(comment_showbtn|menu_review)\.png$/.test(m.picture))]) {
        const [x0, y0, x1, y1] = n.box;
        const ratio = (x1 - x0) / (y1 - y0);
        assert.ok(Math.abs(ratio - 1) <= 0.03, `${n.picture} is ${ratio.toFixed(3)} as wide as tall`);
      }
      // The background fills the bands above and below the design.
      // Two real frames: the script drew nothing, the page draws the state it left.
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const png = readPng(await page.screenshot());
      const bright = (x, y) => {
        const i = (y * png.width + x) * png.channels;
        return png.px[i] + png.px[i + 1] + png.px[i + 2];
      };
      assert.ok(bright(png.width >> 1, 5) > 60, "the top band is drawn, not black");
      assert.ok(bright(png.width >> 1, png.height - 5) > 60, "the foot is drawn, not black");
    });
  });

  for (const [name, device] of [["390 x 844", PHONE], ["360 x 640", SMALL]]) {
    test(`at ${name} every target of the gate, both readers and the quiz is at least 44 px`, async () => {
      await withApp(browser, site.url, device, async (page) => {
        const dumps = await walk(page);
        assert.deepEqual(dumps.map((d) => d.screen), [
          "GateSence", "Game120SearchSence", "Game120SearchSence", "Game120DetailSence",
          "Game401GateSence", "GameSence401", "Game630SearchSence", "Game630DetailSence"]);
        const small = [];
        for (const d of dumps) {
          for (const n of targets(d)) {
            const [x0, y0, x1, y1] = n.hit;
            if (x1 - x0 < LEAST - 1e-3 || y1 - y0 < LEAST - 1e-3) {
              small.push(`${d.screen}: ${n.type} ${n.picture || n.text || ""} ${(x1 - x0).toFixed(1)} x ${(y1 - y0).toFixed(1)}`);
            }
          }
        }
        assert.deepEqual(small, []);
        assert.ok(dumps.every((d) => targets(d).length > 0));
        assert.deepEqual(page.errors, []);
      });
    });
  }
});

describe("the site's own pages and icons", () => {
  test("the privacy policy and the user agreement are pages of the site, in Chinese", async () => {
    for (const [path, title, facts] of [
      ["html/yszc/yszc_velmorareader_v10.html", "隐私政策", ["/app/addComment.php", "用户编号", "清除这个网站的数据"]],
      ["html/yhxy/yhxy_velmorareader.html", "用户协议", ["隐私政策"]],
    ]) {
      const r = await fetch(site.url + path);
      assert.equal(r.status, 200, path);
      const html = await r.text();
      assert.ok(html.includes(`<title>${title}`), path);
      for (const fact of facts) assert.ok(html.includes(fact), `${path} tells ${fact}`);
    }
  });

  test("the manifest is in Chinese with seal icons in any and maskable forms", async () => {
    const manifest = await (await fetch(site.url + "manifest.webmanifest")).json();
    for (const key of ["name", "short_name", "description"]) assert.match(manifest[key], /[\u4e00-\u9fff]/, key);
    const icons = manifest.icons;
    for (const purpose of ["any", "maskable"]) {
      for (const size of [192, 512]) {
        const icon = icons.find((i) => i.purpose === purpose && i.sizes === `${size}x${size}`);
        assert.ok(icon, `${purpose} ${size}`);
        const png = readPng(Buffer.from(await (await fetch(site.url + icon.src)).arrayBuffer()));
        assert.equal(png.width, size);
        // Not a dark blot: most of the icon is light paper or the red seal.
        let light = 0;
        for (let i = 0; i < png.px.length; i += png.channels) light += png.px[i] > 150 ? 1 : 0;
        assert.ok(light / (png.width * png.height) > 0.9, `${icon.src} is mostly light`);
      }
    }
  });
});

describe("the first visit", () => {
  test("fetches each file of the site once, the offline copy included", async () => {
    const counted = await startSite();
    const served = new Map();
    counted.server.on("request", (req, res) => {
      res.on("finish", () => {
        if (res.statusCode !== 200) return;
        const path = new URL(req.url, "http://x").pathname;
        served.set(path, (served.get(path) || 0) + 1);
      });
    });
    try {
      await withApp(browser, counted.url, async (page) => {
        await run(page, TO_GATE);
        await page.evaluate(() => window.velmora.offlineReady);
      });
      const twice = [...served].filter(([, n]) => n > 1).map(([p, n]) => `${p} ×${n}`);
      assert.deepEqual(twice, []);
      assert.ok(served.get("/velmora.wasm") === 1, "the wasm came once");
    } finally {
      counted.server.close();
    }
  });
});
