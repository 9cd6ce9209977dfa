#!/usr/bin/env python3
"""The timed game's road through the real binary on the full resources, using
only what the dumps show and the lines of "strings.plist":

1. (live, one command at a time) gate module 3 -> page 1 with only level 1
   open; level 2 plays the wrong sound; level 1 opens the game; touching the
   grid cells of the missing characters in order completes the line, judged
   right about two seconds later; the points become 510 when the +10 lands,
   "finishGateId_game590" becomes 1; three seconds later the map shows
   levels 1 and 2 open.
2. timed_timeout.script, on the same data: level 2 left alone is lost after
   300 s, the clock ticking from the 291st second, and the map returns at page 1.
3. timed_page2.script, with "finishGateId_game590" preset to 35: page 2.

usage: check_timed.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when RESOURCES is not the full resource folder.
"""
import os
import sys
import tempfile

from driver_run import Checks, load as load_dump, resource_strings, run_script, script_args, skipped
from live_driver import LiveDriver

velmora, resources, scripts = script_args()
OPEN, CLOSED = "game590_gate_open.png", "game590_gate_close.png"
SLOT, CELL = "game590_target_font_bg.png", "game590_select_font_bg.png"
RIGHT_GREEN = [116, 183, 0]
check = Checks()
failures = check.failures


def full_resources():
    """The built resource folder: every timed level and the game's pictures."""
    if not os.path.exists(os.path.join(resources, "velmora_v3.db")):
        return None
    strings = resource_strings(resources)
    if any("game590_s_%d" % n not in strings for n in range(1, 106)):
        return None
    return strings


def characters(line):
    return [line[i] for i in range(len(line))]


def effects(dump, file, since=0.0):
    return [e["t"] for e in dump["audio"]
            if e["channel"] == "effect" and e["op"] == "play" and e["file"] == file and e["t"] >= since]


def music_start(dump, file):
    plays = [e["t"] for e in dump["audio"] if e["channel"] == "music" and e["op"] == "play"
             and e["file"] == file]
    return plays[-1] if plays else None


def icons(dump):
    return {n["tag"]: n["picture"] for n in dump["nodes"]
            if n["type"] == "Sprite" and n["picture"] in (OPEN, CLOSED)}


def numbers(dump):
    return sorted(int(n["text"]) for n in dump["nodes"]
                  if n["type"] == "Label" and n["text"] and n["text"].isdigit())


def open_levels(dump):
    return sorted(t for t, p in icons(dump).items() if p == OPEN)


def node(dump, picture=None, tag=None):
    for n in dump["nodes"]:
        if (picture is None or n["picture"] == picture) and (tag is None or n["tag"] == tag):
            return n
    return None


def percent(dump, n):
    w, h = dump["window"]
    return "%.3f %.3f" % (n["x"] * 100.0 / w, n["y"] * 100.0 / h)


def labels_on(dump, picture):
    """Per picture of that kind, left to right then top to bottom: the label drawn on it."""
    pictures = sorted((n for n in dump["nodes"] if n["picture"] == picture),
                      key=lambda n: (-n["y"], n["x"]))
    labels = [n for n in dump["nodes"] if n["type"] == "Label"]
    out = []
    for p in pictures:
        on = [l for l in labels if abs(l["x"] - p["x"]) < 0.5 and abs(l["y"] - p["y"]) < 0.5]
        out.append((p, on[0] if on else None))
    return out


def points_label(dump):
    w, h = dump["window"]
    for n in dump["nodes"]:
        if n["type"] == "Label" and abs(n["x"] - 0.54 * w) < 1 and abs(n["y"] - 0.753 * h) < 1:
            return n["text"]
    return None


def road_to_map(live):
    """First start: consent, menu, gate, swiped until module 3 is on screen, chosen."""
    live.send("wait 3", "tapnode yszc_btn_ok.png", "wait 1", "tapnode btn_start1.png", "wait 1.5")
    for _ in range(4):
        d = live.dump()
        card = [n for n in d["nodes"] if n["picture"] == "gatebg_3.png" and n["onscreen"]]
        if card:
            break
        # Drag the list one card to the left and hold still before lifting.
        live.send("down 90 45", *["move %d 45" % x for x in range(80, 29, -10)], "wait 0.5",
                  "up 30 45", "wait 1")
    live.send("tapnode gatebg_3.png", "wait 1.5")
    return live.dump()


def first_win(work, data, strings):
    live = LiveDriver(velmora, resources, data, work)
    try:
        d = road_to_map(live)
        check(d["screen"] == "Game590GateSence", "gate module 3 opens the level map: %s" % d["screen"])
        check(d["settings"].get("savedItemNo") == 3, "the gate stores module 3")
        check(sorted(icons(d)) == list(range(1, 36)), "page 1 holds levels 1 to 35")
        check(open_levels(d) == [1] and numbers(d) == [1], "only level 1 is open and numbered")
        check(node(d, "btn_prev.png") is None and node(d, "btn_next.png") is not None,
              "page 1 has a next-page button only")

        closed = node(d, CLOSED, tag=2)
        start = d["time"]
        live.send("tap " + percent(d, closed), "wait 0.5")
        d = live.dump()
        check(d["screen"] == "Game590GateSence" and d["transition"] is None, "level 2 stays closed")
        check(len(effects(d, "game590_wrong.mp3", start)) == 1, "level 2 plays the wrong sound")

        live.send("tapnode 1", "wait 1.5")
        d = live.dump()
        check(d["screen"] == "Game590GameSence", "level 1 opens the game: %s" % d["screen"])
        line = characters(strings["game590_s_1"])
        slots = labels_on(d, SLOT)
        check(len(slots) == len(line), "one slot per character of %s" % "".join(line))
        missing = [k for k, (_, label) in enumerate(slots) if not (label and label["visible"])]
        hints = [k for k in range(len(slots)) if k not in missing]
        check(len(hints) == 2 and all(slots[k][1]["text"] == line[k] for k in hints),
              "two hints show their characters")
        check(points_label(d) == "500", "500 points at the start: %s" % points_label(d))

        used = set()
        for k in missing:
            cells = [(i, p) for i, (p, l) in enumerate(labels_on(d, CELL))
                     if l and l["visible"] and l["text"] == line[k] and i not in used]
            check(cells, "the grid holds %s" % line[k])
            if not cells:
                return
            i, cell = cells[0]
            used.add(i)
            live.send("tap " + percent(d, cell))
        d = live.dump()
        placed = d["time"]
        texts = [l["text"] if l else None for _, l in labels_on(d, SLOT)]
        check(texts == line, "the slots read the line: %s" % texts)

        judged = None
        while d["time"] - placed < 4:
            live.send("wait 0.1")
            d = live.dump()
            if all(l and l["color"] == RIGHT_GREEN for _, l in labels_on(d, SLOT)):
                judged = d["time"]
                break
        check(judged is not None and 1.0 <= judged - placed <= 2.1,
              "judged right about two seconds after the last touch: %s" % (judged and judged - placed))
        check(len(effects(d, "game590_answer_right.mp3", placed)) == 1, "the right sound")

        landed = None
        while d["time"] - placed < 6:
            if points_label(d) == "510":
                landed = d["time"]
                break
            check(d["settings"].get("point_game590") is None, "no points before the +10 lands")
            live.send("wait 0.1")
            d = live.dump()
        check(landed is not None and 1.3 <= landed - judged <= 1.7,
              "the points become 510 when the +10 lands: %s" % (landed and landed - judged))
        check(d["settings"].get("point_game590") == 510, "and 510 is stored")

        while d["screen"] == "Game590GameSence" and d["time"] - placed < 12:
            live.send("wait 0.25")
            d = live.dump()
        check(d["settings"].get("finishGateId_game590") == 1, "finishGateId_game590 becomes 1")
        success = effects(d, "game590_game_success.mp3", placed)
        check(len(success) == 1, "the success sound once")
        live.send("wait 1.2")
        d = live.dump()
        check(d["screen"] == "Game590GateSence" and d["transition"] is None, "the map is back")
        back = music_start(d, "game590_bgmusic_gate.mp3")
        check(success and back and 2.0 <= back - success[0] <= 4.0,
              "about three seconds after the win: %s" % (success and back and back - success[0]))
        check(open_levels(d) == [1, 2] and numbers(d) == [1, 2], "levels 1 and 2 open")
    finally:
        code = live.close()
        check(code == 0, "velmora ended the live run with %s: %s" % (code, live.stderr()))


def timed_out(work, data):
    run_script(velmora, resources, data, os.path.join(scripts, "timed_timeout.script"), work)
    d = load_dump(os.path.join(work, "restart_map.json"))
    check(d["screen"] == "Game590GateSence" and open_levels(d) == [1, 2],
          "after a restart the gate opens page 1 with levels 1 and 2 open")
    d = load_dump(os.path.join(work, "level2.json"))
    check(d["screen"] == "Game590GameSence", "level 2 opens")
    begun = music_start(d, "game590_bgmusic_game.mp3")
    d = load_dump(os.path.join(work, "before_ticking.json"))
    check(d["screen"] == "Game590GameSence" and not effects(d, "game590_ticking_clock.mp3"),
          "no ticking before the last ten seconds")
    d = load_dump(os.path.join(work, "lost.json"))
    ticks = [t - begun for t in effects(d, "game590_ticking_clock.mp3")]
    check(9 <= len(ticks) <= 10 and 290.9 <= ticks[0] <= 291.2,
          "the clock ticks every second from the 291st: %s" % ticks)
    fail = [t - begun for t in effects(d, "game590_game_fail.mp3")]
    check(len(fail) == 1 and 299.9 <= fail[0] <= 300.2, "lost after 300 s: %s" % fail)
    check(node(d, "game590_img_lose.png") is not None, "the lose picture shows")
    check(d["settings"].get("finishGateId_game590") == 1, "a loss stores nothing")
    d = load_dump(os.path.join(work, "map_after_loss.json"))
    check(d["screen"] == "Game590GateSence" and d["transition"] is None, "the map returns")
    back = music_start(d, "game590_bgmusic_gate.mp3") - begun
    check(302 <= back <= 304, "about three seconds after the loss: %.2f" % back)
    check(min(icons(d)) == 1, "at page 1")


def preset_page2(work):
    data = os.path.join(work, "preset")
    os.mkdir(data)
    with open(os.path.join(data, "settings.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0"?>\n<settings>\n'
                '  <int key="finishGateId_game590">35</int>\n'
                '  <int key="savedItemNo">3</int>\n</settings>\n')
    run_script(velmora, resources, data, os.path.join(scripts, "timed_page2.script"), work)
    d = load_dump(os.path.join(work, "page2.json"))
    check(d["settings"].get("finishGateId_game590") == 35, "the preset was read")
    check(d["screen"] == "Game590GateSence", "module 3 opens the map")
    check(sorted(icons(d)) == list(range(36, 71)), "page 2 holds levels 36 to 70")
    check(open_levels(d) == [36] and numbers(d) == [36], "level 36 is the open one")
    check(node(d, "btn_prev.png") is not None and node(d, "btn_next.png") is not None,
          "page 2 has both page buttons")


def main():
    strings = full_resources()
    if strings is None:
        return skipped()
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.mkdir(data)
        first_win(work, data, strings)
        if not failures:
            timed_out(work, data)
        preset_page2(work)
    return check.report()


if __name__ == "__main__":
    sys.exit(main())
