#!/usr/bin/env python3
"""Runs the anthology scripts through the real binary on the full resources
and checks the dumps against the database: the lists and the count line, the
clip that plays, the time line, the seek, play mode 2 with its wrap-around,
and the criteria and position kept across a restart.

usage: check_anthology.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when RESOURCES is not the full resource folder.
"""
import os
import sqlite3
import sys
import tempfile

from driver_run import (Checks, clip_plays, made_rows, script_args, script_runner, seconds, shorten,
                        skipped, texts, time_line)

velmora, resources, scripts = script_args()
KIND, VERSE = 1, "月"
ITEM = "game120_search_list_itembg.png"
check = Checks()
run, load = script_runner(velmora, resources, scripts)


def poems(where="", args=()):
    db = sqlite3.connect("file:%s?mode=ro" % os.path.join(resources, "velmora_v3.db"), uri=True)
    rows = db.execute("SELECT D_ID, D_TITLE FROM t_shi WHERE 1 = 1 %s ORDER BY D_ID" % where,
                      args).fetchall()
    db.close()
    return rows


def result_items(dump):
    """How many items the shown result list holds (the kind list is hidden)."""
    lists = [n for n in dump["nodes"] if n["type"] == "ListView" and n["visible"]]
    return lists[0]["items"] if len(lists) == 1 else None


def listed(dump):
    """Titles of the made result rows in list order."""
    return [t for _, t in sorted(made_rows(dump, ITEM).items())]


def shows(dump, rows):
    """The list holds exactly `rows` (D_ID, title) and each made row shows its own."""
    made = made_rows(dump, ITEM)
    return (result_items(dump) == len(rows) and bool(made) == bool(rows) and
            all(0 <= i < len(rows) and t == shorten(rows[i][1]) for i, t in made.items()))


def clip_of(poem_id):
    return "game120_shi/shi_%03d.mp3" % poem_id


def main():
    if not os.path.exists(os.path.join(resources, "velmora_v3.db")) or len(poems()) < 300:
        return skipped()
    everything = poems()
    narrow = poems("AND D_KIND_ID = ? AND D_SHI LIKE ?", (KIND, "%" + VERSE + "%"))
    check(len(narrow) >= 2, "the narrowed search needs two poems at least, has %d" % len(narrow))
    ids = [p[0] for p in narrow]

    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.mkdir(data)
        run("anthology_done.script", work, data)

        d = load(work, "search_all.json")
        check(d["screen"] == "Game120SearchSence", "the gate's module 1 is the search")
        check(shows(d, everything), "all %d poems listed" % len(everything))
        check(listed(d)[:5] == [shorten(t) for _, t in everything[:5]], "listed by D_ID")
        check("共 %d 首" % len(everything) in texts(d), "the count line of the whole collection")

        d = load(work, "search_narrow.json")
        check(shows(d, narrow) and listed(d) == [shorten(t) for _, t in narrow],
              "kind and verse narrow the list")
        check("共 %d 首" % len(narrow) in texts(d), "the narrowed count line")
        s = d["settings"]
        check(s.get("game120_user_typeid") == KIND and s.get("game120_user_contentname") == VERSE,
              "the criteria are stored")

        d = load(work, "reader_open.json")
        check(d["screen"] == "Game120DetailSence", "a result opens the reader")
        check(clip_plays(d) == [clip_of(ids[0])], "the first result's clip plays at once")
        check(d["settings"].get("game120_user_selectitem") == 1, "position 1 stored")
        opened = time_line(d)
        later = time_line(load(work, "reader_later.json"))
        check(opened and later and seconds(later, 0) - seconds(opened, 0) == 2,
              "the time line moves with virtual time (%s, then %s)" % (opened, later))

        held, sought = load(work, "reader_held.json"), load(work, "reader_seek.json")
        check(not [e for e in held["audio"] if e["op"] == "seek"], "no seek while the thumb is held")
        check(time_line(held) == later or seconds(time_line(held), 0) <= seconds(later, 0) + 1,
              "the time line waits for the finger")
        seeks = [e for e in sought["audio"] if e["channel"] == "clip" and e["op"] == "seek"]
        total = seconds(later, 1)
        check(len(seeks) == 1 and abs(seeks[0]["value"] - 0.8 * total) <= 1.5,
              "one seek to about 80 %% of %d s: %s" % (total, seeks))
        slider = [n for n in sought["nodes"] if n["type"] == "Slider"]
        check(slider and 75 <= slider[0]["percent"] <= 90, "the slider shows the new place")

        d = load(work, "reader_mode2.json")
        check(d["screen"] == "Game120DetailSence" and
              d["settings"].get("game120_user_selected_play_type") == 2,
              "play mode 2 stored, back in the reader")
        check(clip_plays(d)[-1] == clip_of(ids[0]), "the reader recites anew")

        d = load(work, "reader_last.json")
        check(clip_plays(d)[-1] == clip_of(ids[-1]), "previous on the first opens the last")
        check(d["settings"].get("game120_user_selectitem") == len(ids), "and stores the count")

        d = load(work, "reader_wrapped.json")
        walk = clip_plays(d)[len(clip_plays(load(work, "reader_last.json"))) - 1:]
        expected = [clip_of(ids[i % len(ids)]) for i in range(len(ids) - 1, len(ids) - 1 + len(walk))]
        check(len(walk) >= 3 and walk == expected,
              "play mode 2 walks on and wraps after the last: %s" % walk)

        d = load(work, "search_back.json")
        check(d["screen"] == "Game120SearchSence", "back leads to the search")
        check(listed(d) == [shorten(t) for _, t in narrow], "with the same result")

        d = load(work, "search_second.json")
        check(d["settings"].get("game120_user_selectitem") == 2, "the second result's position")

        run("anthology_restart.script", work, data)
        d = load(work, "restart.json")
        check(d["screen"] == "Game120SearchSence", "after a restart the gate opens the search")
        check(listed(d) == [shorten(t) for _, t in narrow], "the criteria survive a restart")
        check("共 %d 首" % len(narrow) in texts(d), "and so does the count line")
        check(VERSE in [n["text"] for n in d["nodes"] if n["type"] == "EditBox"],
              "the verse box holds the stored text")
        check(d["settings"].get("game120_user_selectitem") == 2, "the position survives")

    return check.report()


if __name__ == "__main__":
    sys.exit(main())
