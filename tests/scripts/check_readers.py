#!/usr/bin/env python3
"""Runs readers_done.script through the real binary on the full resources and
checks the dumps: a long poem's label is taller than a short one's and its end
is reached by dragging; a commentary page is no taller than its text (or its
view); while 长恨歌 is recited the line being read is lit, in a colour of its
own, and on screen at 00:30 and 03:00, and followed again after a drag; an
anonymous poem of the second collection is shown as 佚名.

usage: check_readers.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when RESOURCES is not the full resource folder.
"""
import bisect
import os
import sqlite3
import tempfile

from driver_run import (Checks, made_rows, resource_strings, script_args, script_runner, seconds,
                        skipped, time_line)

velmora, resources, scripts = script_args()
check = Checks()
run, load = script_runner(velmora, resources, scripts)
LONG, SHORT = "长恨歌", "登鹳雀楼"
ANCIENT_ITEM = "game630_search_listitembg.png"


def wide(c):
    """The characters the headless backend measures one em wide."""
    o = ord(c)
    return (0x1100 <= o <= 0x115F or 0x2E80 <= o <= 0xA4CF or 0xAC00 <= o <= 0xD7A3 or
            0xF900 <= o <= 0xFAFF or 0xFE30 <= o <= 0xFE4F or 0xFF00 <= o <= 0xFF60 or
            0xFFE0 <= o <= 0xFFE6 or 0x20000 <= o <= 0x3FFFD)


def text_height(text, size, wrap):
    """Label units a text needs headless: lines of 1.25 em, wrapped at `wrap`."""
    lines, line = 1, 0.0
    for c in text:
        if c == "\n":
            lines, line = lines + 1, 0.0
            continue
        w = size if wide(c) else size / 2
        if line > 0 and line + w > wrap:
            lines, line = lines + 1, 0.0
        line += w
    return 0 if not text else size * 1.25 * lines


def height(node):
    return node["box"][3] - node["box"][1]


def areas(dump):
    """Each text area of a reader: (its view, its container, the nodes it holds)."""
    nodes, found = dump["nodes"], []
    for i, n in enumerate(nodes):
        if n["type"] != "ScrollView":
            continue
        held = []
        for m in nodes[i + 2:]:
            if m["type"] not in ("Label", "Node"):
                break
            held.append(m)
        found.append((n, nodes[i + 1], held))
        if len(found) == 2:
            break
    return found


def poem_area(dump):
    view, container, held = areas(dump)[0]
    labels = [n for n in held if n["type"] == "Label"]
    return view, container, labels[0], [n for n in labels[1:] if n["visible"]]


def anthology_poem(title):
    db = sqlite3.connect("file:%s?mode=ro" % os.path.join(resources, "velmora_v3.db"), uri=True)
    row = db.execute("SELECT D_ID, D_SHI FROM t_shi WHERE D_TITLE = ?", (title,)).fetchone()
    db.close()
    return row[0], row[1].split("\\r\\n")


def line_starts(clip):
    with open(os.path.join(resources, "clip_lines.txt"), encoding="utf-8") as f:
        for row in f:
            name, _, starts = row.rstrip("\n").partition("\t")
            if name == clip:
                return [float(s) for s in starts.split()]
    return []


def check_lit(dump, lines, starts, when):
    """The lit line is one label of its own: the line being read (as far as the
    time line's whole seconds tell), in a colour of its own, on screen."""
    _, _, poem, lit = poem_area(dump)
    check(len(lit) == 1, "%s: one lit line, not %d" % (when, len(lit)))
    if len(lit) != 1:
        return
    lit = lit[0]
    t = seconds(time_line(dump), 0)
    # A whole second of the time line, and the 0.1 s hook behind the voice.
    could_be = {bisect.bisect_right(starts, s) - 1 for s in (t - 0.15, t, t + 0.5, t + 1)}
    check(lit["text"] in [lines[i] for i in could_be if i >= 0],
          "%s: '%s' lit at %d s" % (when, lit["text"], t))
    check(lit["color"] != poem["color"], "%s: the lit line has a colour of its own" % when)
    check(lit["onscreen"], "%s: the lit line is on screen" % when)
    return t


def main():
    if not os.path.exists(os.path.join(resources, "clip_lines.txt")):
        return skipped()
    poem_id, lines = anthology_poem(LONG)
    starts = line_starts("game120_shi/shi_%03d.mp3" % poem_id)
    check(len(starts) == len(lines), "%s: %d line starts for %d lines" % (LONG, len(starts), len(lines)))
    strings = resource_strings(resources)

    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.mkdir(data)
        run("readers_done.script", work, data)

        short = load(work, "short.json")
        check(short["screen"] == "Game120DetailSence", "a short poem opens in the reader")
        _, _, short_poem, _ = poem_area(short)
        page_view, page, held = areas(short)[1]
        label = held[-1]
        text = text_height(label["text"], label["fontSize"], (label["box"][2] - label["box"][0]) /
                           label["scaleX"]) * label["scaleY"]
        check(height(page) <= max(height(page_view), text) + 0.5,
              "the short poem's commentary area (%.1f) is no taller than its text (%.1f) or view"
              % (height(page), text))
        check(height(page) >= height(page_view) - 0.5, "a commentary area fills its view at least")

        for name, at in (("recited_0030.json", 30), ("recited_0300.json", 180)):
            d = load(work, name)
            check(d["screen"] == "Game120DetailSence", "%s: still reading" % name)
            t = check_lit(d, lines, starts, name)
            check(t is not None and abs(t - at) <= 2, "%s: the clip is at %s s" % (name, t))
        _, _, long_poem, _ = poem_area(load(work, "recited_0030.json"))
        check(height(long_poem) > height(short_poem),
              "%s's label (%.0f) is taller than %s's (%.0f)" %
              (LONG, height(long_poem), SHORT, height(short_poem)))
        check(long_poem["text"].endswith(lines[-1]), "%s's label holds its last line" % LONG)

        d = load(work, "dragged.json")
        view, _, poem, _ = poem_area(d)
        check(abs(poem["box"][1] - view["box"][1]) <= 0.5,
              "dragged to its end, the label's last line ends at the view's bottom (%.1f, %.1f)"
              % (poem["box"][1], view["box"][1]))
        check_lit(load(work, "followed.json"), lines, starts, "followed.json")

        unknown = strings.get("author_unknown")
        check(unknown == "佚名", "the unknown author is named 佚名")
        d = load(work, "ancient_list.json")
        rows = made_rows(d, ANCIENT_ITEM)
        check(rows.get(0) == "关雎", "the second collection's list starts with 关雎")
        authors = [n["text"] for n in d["nodes"] if n["type"] == "Label" and n["onscreen"]]
        check(unknown in authors, "the list names 关雎's author 佚名")
        d = load(work, "ancient_reader.json")
        check(d["screen"] == "Game630DetailSence", "关雎 opens in the reader")
        check(any(n["text"] == unknown and n["onscreen"] for n in d["nodes"]),
              "the reader names the author 佚名")
        d = load(work, "ancient_author.json")
        _, _, held = areas(d)[1]
        page = [n for n in held if n["type"] == "Label"]
        check(page and page[0]["text"] == "\n" + strings.get("author_unknown_intro", "?"),
              "the 作者 page says the author is unknown")
    return check.report()


if __name__ == "__main__":
    raise SystemExit(main())
