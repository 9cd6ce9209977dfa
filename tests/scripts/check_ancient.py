#!/usr/bin/env python3
"""Runs the ancient-poem scripts through the real binary on the full
resources and checks the dumps against "gushici.db": the gate's module 5, the
whole list and the count line, a one-character verse search, the clip that
plays and the time line, the four tabs, play mode 2 with its wrap-around, and
the criteria and position kept back in the search, across a restart, with the
gate on module 5.

usage: check_ancient.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when RESOURCES is not the full resource folder.
"""
import os
import sqlite3
import sys
import tempfile

from driver_run import (Checks, centred_module, clip_plays, resource_strings, script_args,
                        script_runner, seconds, shorten, skipped, texts, time_line)

velmora, resources, scripts = script_args()
VERSE = "月"
ITEM = "game630_search_listitembg.png"
TABS = ("d_yiwen", "d_zhushi", "d_shangxi", "d_jianjie")
check = Checks()
run, load = script_runner(velmora, resources, scripts)


def poems():
    """Every poem by id: id, title, content, filename and the four pages."""
    path = os.path.join(resources, "gushici.db")
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    rows = db.execute(
        "SELECT s.id, s.d_title, s.d_content, s.d_filename, s.d_yiwen, s.d_zhushi, s.d_shangxi,"
        " a.d_jianjie, a.d_name FROM t_shici s LEFT JOIN t_author a ON s.fk_author_id = a.id"
        " ORDER BY s.id").fetchall()
    db.close()
    keys = ("id", "title", "content", "filename") + TABS + ("d_name",)
    return [dict(zip(keys, r)) for r in rows]


def listed(dump):
    """Titles of the list rows the dump holds, in order (a row's leftmost label after its icon)."""
    found = []
    labels = [n for n in dump["nodes"] if n["type"] == "Label"]
    for item in [n for n in dump["nodes"] if n["type"] == "Button" and n["picture"] == ITEM]:
        x0, y0, x1, y1 = item["box"]
        inside = sorted((l for l in labels if x0 <= l["x"] <= x1 and y0 <= l["y"] <= y1),
                        key=lambda l: l["x"])
        found.append(inside[0]["text"] if inside else None)
    return found


def list_count(dump):
    lists = [n for n in dump["nodes"] if n["type"] == "ListView"]
    if lists and lists[0].get("items") is not None:
        return lists[0]["items"]
    return len(listed(dump))


def check_list(dump, expected, what):
    shown = listed(dump)
    check(shown and shown == [shorten(p["title"]) for p in expected][:len(shown)],
          "%s: the rows in id order" % what)
    check(list_count(dump) == len(expected), "%s: %d rows, not %d" % (what, len(expected),
                                                                       list_count(dump)))
    check("共 %d 首" % len(expected) in texts(dump), "%s: the count line" % what)


def clip_of(poem):
    return "gushici/%s.mp3" % poem["filename"]


def description(dump):
    pages = [t for t in texts(dump) if t.startswith("\n")]
    return pages[0] if len(pages) == 1 else None


def verse_box(dump):
    return [n["text"] for n in dump["nodes"] if n["type"] == "EditBox"]


def main():
    if not os.path.exists(os.path.join(resources, "gushici.db")) or len(poems()) < 100:
        return skipped()
    everything = poems()
    narrow = [p for p in everything if VERSE in p["content"]]
    check(3 <= len(narrow) < len(everything), "the verse narrows to %d poems" % len(narrow))
    first, second, last = narrow[0], narrow[1], narrow[-1]

    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.mkdir(data)
        run("ancient_done.script", work, data)

        d = load(work, "search_all.json")
        check(d["screen"] == "Game630SearchSence", "the gate's module 5 is the ancient search")
        check(d["settings"].get("savedItemNo") == 5, "module 5 stored")
        check_list(d, everything, "the whole collection")

        d = load(work, "search_narrow.json")
        check_list(d, narrow, "one verse character")
        s = d["settings"]
        check(s.get("game630_userInput_shiju") == VERSE and s.get("game630_userSelectItemIndex") == 1,
              "the criteria are stored, the position is 1")

        d = load(work, "reader_open.json")
        check(d["screen"] == "Game630DetailSence", "a result opens the reader")
        check(clip_plays(d) == [clip_of(first)], "the first result's clip plays at once: %s"
              % clip_plays(d))
        check(first["title"] in texts(d), "the title is shown")
        opened, later = time_line(d), time_line(load(work, "reader_later.json"))
        check(opened and later and seconds(later, 0) - seconds(opened, 0) == 2,
              "the time line moves with virtual time (%s, then %s)" % (opened, later))

        # A poem whose author is not known says so on its author page.
        unknown = resource_strings(resources).get("author_unknown_intro")
        for tab in (2, 3, 4, 1):
            shown = description(load(work, "tab_%d.json" % tab))
            column = TABS[tab - 1]
            page = unknown if column == "d_jianjie" and not first["d_name"] else first[column]
            check(shown == "\n" + (page or ""), "tab %d shows %s" % (tab, column))

        d = load(work, "reader_mode2.json")
        check(d["screen"] == "Game630DetailSence"
              and d["settings"].get("game630_user_selected_play_type") == 2,
              "play mode 2 stored, back in the reader")
        check(clip_plays(d)[-1] == clip_of(first), "the reader recites anew")

        d = load(work, "reader_last.json")
        check(clip_plays(d)[-1] == clip_of(last), "previous on the first opens the last")
        check(d["settings"].get("game630_userSelectItemIndex") == len(narrow),
              "and stores the count")

        d = load(work, "reader_wrapped.json")
        walk = clip_plays(d)[len(clip_plays(load(work, "reader_last.json"))) - 1:]
        check(walk == [clip_of(last), clip_of(first), clip_of(second)],
              "play mode 2 walks on and wraps after the last: %s" % walk)
        check(d["settings"].get("game630_userSelectItemIndex") == 2, "at position 2")

        def kept(search, gate, what):
            """The search as it was left (criteria, result, position 2), then the gate on 5."""
            d = load(work, search)
            check(d["screen"] == "Game630SearchSence", "%s: the ancient search" % what)
            check_list(d, narrow, what)
            check(VERSE in verse_box(d), "%s: the verse box holds the criterion" % what)
            check(d["settings"].get("game630_userSelectItemIndex") == 2,
                  "%s: the position is kept" % what)
            d = load(work, gate)
            check(d["screen"] == "GateSence" and centred_module(d)[0] == 5,
                  "%s, back again: the gate on module 5" % what)

        kept("search_back.json", "gate_back.json", "back from the reader")
        run("ancient_restart.script", work, data)
        check(centred_module(load(work, "gate_restart.json"))[0] == 5,
              "after a restart the gate shows module 5")
        kept("restart.json", "gate_again.json", "after a restart")

    return check.report()


if __name__ == "__main__":
    sys.exit(main())
