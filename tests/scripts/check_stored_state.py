#!/usr/bin/env python3
"""Damaged stored state and resources, through the real binary:

1. "finishGateId_game590" = 2147483647 and = -1: module 3 shows a page of
   levels numbered within 1 to 105, and its last open level opens the game
   (-1: page 1, only level 1 open).
2. A settings file cut by 2 bytes: one line on stderr naming the file and
   where it was kept; "user_id" and the other values are still there.
3. Without "gatebg_1.png", module 2 opens from the gate.
4. Without "strings.plist", stderr names it, and the consent buttons work.

usage: check_stored_state.py VELMORA RESOURCES SCRIPTS_DIR
"""
import os
import shutil
import sys
import tempfile

from driver_run import Checks, script_args
from live_driver import LiveDriver

velmora, resources, scripts = script_args()
check = Checks()
OPEN, CLOSED = "game590_gate_open.png", "game590_gate_close.png"
CONSENTED = '  <int key="appUseTime_new">1</int>\n'


def write_settings(data, entries):
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "settings.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0"?>\n<settings>\n' + entries + "</settings>\n")


def boot(work, data, res=resources):
    """A live run past the loading screen."""
    driver = LiveDriver(velmora, res, data, work)
    driver.send("wait 3")
    return driver


def finish(driver, what):
    code = driver.close()
    check(code == 0, "%s: velmora exited %d: %s" % (what, code, driver.stderr()))
    return driver.stderr()


def level_map(work, finished):
    data = os.path.join(work, "map%d" % finished)
    write_settings(data, CONSENTED + '  <int key="finishGateId_game590">%d</int>\n'
                   '  <int key="savedItemNo">3</int>\n' % finished)
    driver = boot(work, data)
    driver.send("tapnode btn_start1.png", "wait 1.5", "tapnode gatebg_3.png", "wait 1.5")
    d = driver.dump()
    what = "finished %d" % finished
    check(d["screen"] == "Game590GateSence", "%s: the map: %s" % (what, d["screen"]))
    icons = {n["tag"]: n["picture"] for n in d["nodes"]
             if n["type"] == "Sprite" and n["picture"] in (OPEN, CLOSED)}
    numbers = [n["text"] for n in d["nodes"] if n["type"] == "Label" and n["text"]]
    check(len(icons) == 35 and all(1 <= t <= 105 for t in icons),
          "%s: 35 levels within 1 to 105: %r" % (what, sorted(icons)))
    check(all(t.isdigit() and 1 <= int(t) <= 105 for t in numbers),
          "%s: numbers within 1 to 105: %r" % (what, numbers))
    opened = sorted(t for t, p in icons.items() if p == OPEN)
    if finished < 0:
        check(opened == [1], "%s: only level 1 open: %r" % (what, opened))
    check(bool(opened), "%s: an open level" % what)
    if opened:
        driver.send("tapnode %d" % opened[-1], "wait 1.5")
        g = driver.dump()
        check(g["screen"] == "Game590GameSence", "%s: level %d opens: %s"
              % (what, opened[-1], g["screen"]))
    finish(driver, what)


def cut_settings(work):
    data = os.path.join(work, "cut")
    write_settings(data, CONSENTED + '  <int key="savedItemNo">4</int>\n'
                   '  <string key="user_id">1767225600</string>\n')
    path = os.path.join(data, "settings.xml")
    with open(path, "rb") as f:
        whole = f.read()
    with open(path, "wb") as f:
        f.write(whole[:-2])
    driver = boot(work, data)
    d = driver.dump()
    err = finish(driver, "cut settings")
    lines = err.splitlines()
    check(len(lines) == 1, "a cut settings file: one line on stderr: %r" % lines)
    check(bool(lines) and path in lines[0] and path + ".corrupt" in lines[0],
          "the line names the file and where it was kept: %r" % lines)
    check(d["settings"].get("user_id") == "1767225600", "user_id kept: %r" % d["settings"])
    check(d["settings"].get("savedItemNo") == 4, "savedItemNo kept")
    check(not any(n["picture"] == "yszc_btn_ok.png" and n["visible"] for n in d["nodes"]),
          "the consent given is kept: no question")


def resources_without(work, name):
    res = os.path.join(work, "res-" + name)
    shutil.copytree(resources, res)
    os.remove(os.path.join(res, name))
    return res


def gate_without_picture(work):
    res = resources_without(work, "gatebg_1.png")
    data = os.path.join(work, "nogatebg")
    write_settings(data, CONSENTED + '  <int key="savedItemNo">2</int>\n')
    driver = boot(work, data, res)
    driver.send("tapnode btn_start1.png", "wait 1.5", "tapnode gatebg_2.png", "wait 1.5")
    d = driver.dump()
    finish(driver, "without gatebg_1.png")
    check(d["screen"] == "Game401GateSence", "without gatebg_1.png module 2 opens: %s"
          % d["screen"])


def no_texts(work):
    res = resources_without(work, "strings.plist")
    data = os.path.join(work, "notexts")
    driver = boot(work, data, res)
    asked = driver.dump()
    driver.send("tapnode yszc_btn_ok.png", "wait 0.5")
    d = driver.dump()
    err = finish(driver, "without strings.plist")
    lines = err.splitlines()
    check(len(lines) == 1 and os.path.join(res, "strings.plist") in lines[0],
          "without strings.plist stderr names it once: %r" % lines)
    check(asked["screen"] == "MenuSence", "the menu shows: %s" % asked["screen"])
    check(not any(n["picture"] == "yszc_btn_ok.png" and n["visible"] for n in d["nodes"]),
          "the consent button closes the question")
    check([c["args"] for c in d["bridge"] if c["method"] == "isUserAgreeYszc"] == [[True]],
          "the consent reaches the host: %r" % d["bridge"])


def main():
    steps = [lambda w: level_map(w, 2147483647), lambda w: level_map(w, -1), cut_settings,
             gate_without_picture, no_texts]
    for step in steps:
        with tempfile.TemporaryDirectory() as work:
            try:
                step(work)
            except RuntimeError as e:  # velmora stopped: each case is told on its own
                check(False, str(e))
    return check.report()


if __name__ == "__main__":
    sys.exit(main())
