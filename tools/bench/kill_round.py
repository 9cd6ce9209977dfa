#!/usr/bin/env python3
"""Kills the app with SIGKILL at random moments of a day's review round and
checks that no finished review is lost.

Each run starts from the same record: two quiz poems (the fixture's quiz poems
3 and 2) learned three days before, so both are due. The driver's script taps
"开始今日复习", solves the first poem with no wrong drop, dumps ("done1.json"),
goes back, lets the round open the second, solves it and dumps ("done2.json").
A dump written means that review was finished. After each kill the record
must hold at least as many of today's solved reviews as dumps were written,
pass SQLite's integrity check, and open in the app (nothing set aside) with
the due count down by the reviews it holds.

usage: kill_round.py VELMORA RESOURCES [KILLS]   (RESOURCES: build/fixture)
"""
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "scripts"))
from check_quiz import answers, cells, drag, loose  # noqa: E402
from driver_run import resource_strings  # noqa: E402

DAY = 86400
LEARNED_DAY = 20454          # 2026-01-01
CLOCK = (LEARNED_DAY + 3) * DAY + 10 * 3600
ENV = dict(os.environ, TZ="UTC0", ASAN_OPTIONS="detect_leaks=0")
# The fixture's anthology poems 2 and 3 are its quiz poems 3 and 2.
POEMS = ["anthology:2", "anthology:3"]

OPEN_ROUND = """wait 3
tapnode menu_review.png
wait 1.5
tapnode 开始今日复习
wait 1.5
"""
NEXT_POEM = """wait 2
dump {done}
key 6
wait 3
"""


def app(velmora, resources, data, work, script, name, wait=True):
    path = os.path.join(work, name + ".script")
    with open(path, "w") as f:
        f.write(script)
    args = [velmora, "--headless", "--resources", resources, "--data", data,
            "--script", path, "--clock", str(CLOCK)]
    if not wait:
        return subprocess.Popen(args, cwd=work, env=ENV, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
    proc = subprocess.run(args, cwd=work, env=ENV, capture_output=True, text=True, timeout=120)
    if proc.returncode != 0:
        sys.exit("%s: velmora exited %d: %s" % (name, proc.returncode, proc.stderr.strip()))
    return proc


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def seed(velmora, resources, data, work):
    """A record made by the app, then two poems learned (first Good) three days ago."""
    app(velmora, resources, data, work,
        "wait 3\ntapnode yszc_btn_ok.png\nwait 0.5\ntapnode menu_review.png\nwait 1.5\n", "create")
    db = sqlite3.connect(os.path.join(data, "progress.db"))
    for key in POEMS:
        db.execute("INSERT OR REPLACE INTO poems(key, solved, learned, learned_in, repetitions, "
                   "stability, difficulty, interval, due_day, last_day) "
                   "VALUES(?, 1, 1, 'quiz', 1, 2.3065, 2.11810397, 3, ?, ?)",
                   (key, LEARNED_DAY + 3, LEARNED_DAY))
        db.execute("INSERT INTO events(poem, place, kind, detail, day) VALUES(?, 'quiz', 2, 0, ?)",
                   (key, LEARNED_DAY))
    db.commit()
    db.close()


def solve(strings, dump):
    poem = dump["settings"]["itemId_game401"]
    grid, chars, want = cells(dump), loose(dump), answers(strings, poem)
    moves, used = [], set()
    for k, ch in enumerate(want):
        i = next(i for i, c in enumerate(chars) if c[0] == ch and i not in used)
        used.add(i)
        moves += drag(dump, chars[i][1:], grid[k])
    return "\n".join(moves) + "\n"


def round_script(velmora, resources, baseline, work, strings):
    """The whole round, its drags read off probe runs of the same (deterministic) start."""
    script = OPEN_ROUND
    for n in (1, 2):
        probe = os.path.join(work, "probe")
        shutil.rmtree(probe, ignore_errors=True)
        shutil.copytree(baseline, probe)
        app(velmora, resources, probe, work, script + "dump quiz.json\n", "probe%d" % n)
        quiz = load(os.path.join(work, "quiz.json"))
        if not quiz or quiz["screen"] != "GameSence401":
            sys.exit("probe %d: the round did not open a quiz" % n)
        script += solve(strings, quiz) + NEXT_POEM.format(done="done%d.json" % n)
    return script + "dump end.json\n"


def wait_for_round(data, proc):
    """Until the app has stored the round's first step (or ended)."""
    settings = os.path.join(data, "settings.xml")
    while proc.poll() is None:
        try:
            with open(settings, encoding="utf-8") as f:
                if "review_round" in f.read():
                    return
        except OSError:
            pass
        time.sleep(0.001)


def due_count(dump):
    for n in dump["nodes"]:
        t = n.get("text") or ""
        if t.startswith("今日复习 ") and t.endswith(" 首"):
            return int(t.split()[1])
    return None


def reviews_in_record(data):
    db = sqlite3.connect(os.path.join(data, "progress.db"))
    try:
        check = db.execute("PRAGMA quick_check").fetchone()[0]
        n = db.execute("SELECT count(*) FROM events WHERE kind = 2 AND day = ?",
                       (LEARNED_DAY + 3,)).fetchone()[0]
    finally:
        db.close()
    return check, n


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip().splitlines()[-1])
    velmora, resources = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    kills = int(sys.argv[3]) if len(sys.argv) == 4 else 200
    strings = resource_strings(resources)
    random.seed(31)
    with tempfile.TemporaryDirectory() as work:
        baseline, data = os.path.join(work, "baseline"), os.path.join(work, "data")
        os.mkdir(baseline)
        seed(velmora, resources, baseline, work)
        script = round_script(velmora, resources, baseline, work, strings)

        # One whole round, not killed: both solved, the count at 0; how long
        # from the round's first step (stored in the settings) to the end.
        shutil.copytree(baseline, data)
        proc = app(velmora, resources, data, work, script, "round", wait=False)
        wait_for_round(data, proc)
        began = time.monotonic()
        proc.communicate()
        whole = time.monotonic() - began
        end = load(os.path.join(work, "end.json"))
        if not end or due_count(end) != 0 or reviews_in_record(data) != ("ok", 2):
            sys.exit("the round itself did not end with both poems reviewed")

        after = OPEN_ROUND.split("tapnode 开始")[0] + "dump after.json\n"
        lost, finished_at_kill = 0, [0, 0, 0]
        for k in range(kills):
            shutil.rmtree(data)
            shutil.copytree(baseline, data)
            for name in ("done1.json", "done2.json", "end.json", "after.json"):
                if os.path.exists(os.path.join(work, name)):
                    os.remove(os.path.join(work, name))
            proc = app(velmora, resources, data, work, script, "round", wait=False)
            wait_for_round(data, proc)
            time.sleep(random.uniform(0, whole))
            proc.send_signal(signal.SIGKILL)
            proc.communicate()
            finished = sum(1 for n in ("done1.json", "done2.json")
                           if load(os.path.join(work, n)) is not None)
            finished_at_kill[finished] += 1
            check, held = reviews_in_record(data)
            app(velmora, resources, data, work, after, "after")
            shown = due_count(load(os.path.join(work, "after.json")) or {"nodes": []})
            aside = [f for f in os.listdir(data) if f.endswith(".corrupt")]
            if check != "ok" or held < finished or aside or shown != 2 - held:
                lost += 1
                print("kill %d: %d finished, record holds %d (%s), due shown %s, set aside %s"
                      % (k + 1, finished, held, check, shown, aside))
        print("kills: %d, each at a random moment of the %.3f s after the round's first step; "
              "at the kill 0/1/2 reviews finished: %d/%d/%d; "
              "runs that lost a finished review or damaged the record: %d"
              % (kills, whole, *finished_at_kill, lost))
        return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
