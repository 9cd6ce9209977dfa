// The site as a school runs it: velmora-server --site serving the built site,
// the forms posting to the page's own origin (relative paths) and stored by
// the server, all three of them: on SQLite, and on a PostgreSQL cluster the
// suite starts (tests/server/pg_cluster.py) and stops.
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
let work;
let cluster;
const servers = [];

// velmora-server on `db`, serving the site; its address and its log so far.
async function startServer(db) {
  const child = spawn(SERVER, ["--listen", "127.0.0.1:0", "--db", db, "--site", SITE],
                      { stdio: ["ignore", "ignore", "pipe"] });
  const server = { child, db, log: "" };
  servers.push(server);
  server.base = await new Promise((resolve, reject) => {
    child.stderr.on("data", (chunk) => {
      server.log += chunk;
      const m = server.log.match(/listening on (http:\/\/127\.0\.0\.1:\d+)/);
      if (m) resolve(m[1]);
    });
    child.on("exit", (code) => reject(new Error(`velmora-server exited ${code}: ${server.log}`)));
  });
  return server;
}

// A cluster of the suite's own; its address, or null where PostgreSQL is not installed.
async function startCluster() {
  const child = spawn("/usr/bin/python3", [path.join(here, "../server/pg_cluster.py")],
                      { stdio: ["pipe", "pipe", "inherit"] });
  const line = await new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (chunk) => {
      out += chunk;
      if (out.includes("\n")) resolve(out.split("\n")[0]);
    });
    child.on("exit", (code) => reject(new Error(`pg_cluster.py exited ${code}`)));
  });
  cluster = { child, stopped: new Promise((resolve) => child.on("close", resolve)) };
  return line.startsWith("postgresql://") ? line : null;
}

before(async () => {
  assert.ok(existsSync(SERVER), `no velmora-server at ${SERVER} (VELMORA_SERVER names it)`);
  work = mkdtempSync(path.join(os.tmpdir(), "velmora-web-server-"));
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  for (const server of servers) server.child.kill("SIGTERM");
  if (cluster) {
    cluster.child.stdin.end();
    await cluster.stopped;
  }
  if (work) rmSync(work, { recursive: true, force: true });
});

const recordsOf = (db) =>
  JSON.parse(execFileSync(SERVER, ["admin", "export", "--format", "json", "--db", db]))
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

async function threeForms(server) {
  const records = () => recordsOf(server.db);
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  try {
    await page.goto(server.base + "/");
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
    assert.doesNotMatch(server.log, /refused/);
  } finally {
    await context.close();
  }
}

test("the three forms post to the site's own server, which stores them in SQLite", async () => {
  await threeForms(await startServer(path.join(work, "velmora.db")));
});

test("the same on PostgreSQL", async (t) => {
  const url = await startCluster();
  if (!url) {
    t.skip("PostgreSQL's binaries are not installed");
    return;
  }
  await threeForms(await startServer(url));
});
