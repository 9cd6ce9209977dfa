// The site as a school runs it: velmora-server --site serving the built site,
// the forms posting to the page's own origin (relative paths) and stored in
// the server's SQLite database, all three of them.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { PHONE, SITE, dump, launchBrowser, run, started, uiText } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const SERVER = process.env.VELMORA_SERVER || path.join(here, "../../build/server/velmora-server");

let browser;
let server;
let base;
let work;
let log = "";

before(async () => {
  assert.ok(existsSync(SERVER), `no velmora-server at ${SERVER} (VELMORA_SERVER names it)`);
  work = mkdtempSync(path.join(os.tmpdir(), "velmora-web-server-"));
  server = spawn(SERVER, ["--listen", "127.0.0.1:0", "--db", path.join(work, "velmora.db"), "--site", SITE],
                 { stdio: ["ignore", "ignore", "pipe"] });
  base = await new Promise((resolve, reject) => {
    server.stderr.on("data", (chunk) => {
      log += chunk;
      const m = log.match(/listening on (http:\/\/127\.0\.0\.1:\d+)/);
      if (m) resolve(m[1]);
    });
    server.on("exit", (code) => reject(new Error(`velmora-server exited ${code}: ${log}`)));
  });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.kill("SIGTERM");
  if (work) rmSync(work, { recursive: true, force: true });
});

const records = () =>
  JSON.parse(execFileSync(SERVER, ["admin", "export", "--format", "json", "--db", path.join(work, "velmora.db")]))
    .map((r) => [r.kind, r.userid, r.comment]);

// Virtual time stands still while the page's fetch runs: give it real time too.
async function until(page, dialog) {
  for (let i = 0; i < 100; i++) {
    await run(page, ["wait 0.1"]);
    const d = await dump(page);
    if (d.nodes.some((n) => n.picture === dialog && n.visible)) return d;
    await page.waitForTimeout(50);
  }
  throw new Error(`no ${dialog}`);
}

test("the three forms post to the site's own server, which stores them", async () => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  try {
    await page.goto(base + "/");
    await started(page);
    const typed = "意见 &userid=123 +%= 100%";
    await run(page, ["wait 3", "tapnode yszc_btn_ok.png", "tapnode comment_showbtn.png", "wait 1.2",
                     `focus ${uiText("please_input")}`, `type ${typed}`, "tapnode comment_btn_commit.png"]);
    let d = await until(page, "comment_dialog_bg.png");
    const user = d.settings.user_id;
    assert.match(user, /^\d+$/);
    assert.deepEqual(d.http.map((h) => h.url), ["/app/addComment.php"], "a relative path: the page's own origin");
    assert.deepEqual(records(), [["comment", user, typed]]);

    const changed = "请把我的名字改成“李白”";
    await run(page, ["tapnode comment_btn_back.png", "wait 1.2", "tapnode comment_update.png", "wait 1.2",
                     `focus ${typed}`, "erase 100", `type ${changed}`, "tapnode comment_update_btn_ok.png"]);
    await until(page, "comment_update_dialog_bg.png");
    assert.deepEqual(records(), [["comment", user, typed], ["update", user, changed]]);

    await run(page, ["tapnode comment_btn_back.png", "wait 1.2", "tapnode del_account.png", "wait 1.2",
                     "tapnode del_account_btn_ok.png"]);
    d = await until(page, "del_account_dialog_bg.png");
    assert.equal(d.http.length, 3, "one post per confirmation");
    assert.deepEqual(records(), [["deletion", "", ""]], "the deletion removed the user's rows");
    assert.deepEqual(errors, []);
    assert.doesNotMatch(log, /refused/);
  } finally {
    await context.close();
  }
});
