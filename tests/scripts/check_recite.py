#!/usr/bin/env python3
"""Runs the recitation trainer's scripts through the real binary on the full
resources and checks the dumps against strings.plist: the list of 45 poems
(and the shelf's after them), poem 7's rows with every syllable over its character, a row touch, auto-play
through the six recordings and round again, back to the list at poem 7, and
the list reopened at poem 7 after a restart.

usage: check_recite.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when RESOURCES is not the full resource folder.
"""
import os
import sys
import tempfile

from driver_run import Checks, POEM_ROWS, resource_strings, script_args, script_runner, skipped

velmora, resources, scripts = script_args()
POEM = 7
check = Checks()
run, load = script_runner(velmora, resources, scripts)


def recording(row):
    return "game51_shi_%d_%s.mp3" % (POEM, POEM_ROWS[row - 1])


def labels(dump, size=None):
    return [n for n in dump["nodes"] if n["type"] == "Label" and n["text"] is not None
            and (size is None or n["fontSize"] == size)]


def list_view(dump):
    views = [n for n in dump["nodes"] if n["type"] == "ListView"]
    return views[0] if views else None


def list_items(dump):
    """The items the list holds: as the dump tells, else its rows."""
    view = list_view(dump)
    if view is not None and view.get("items") is not None:
        return view["items"]
    return len([n for n in dump["nodes"]
                if n["type"] == "Button" and n["picture"] == "game51_gate_listitembg.png"])


def centred_poem(dump):
    """The poem whose number label lies nearest the list's vertical centre, and how far."""
    view = list_view(dump)
    if view is None:
        return None, None
    numbers = [n for n in labels(dump, 40) if n["text"].isdigit() and n["onscreen"]]
    if not numbers:
        return None, None
    best = min(numbers, key=lambda n: abs(n["y"] - view["y"]))
    return int(best["text"]), abs(best["y"] - view["y"])


def row_of(y_percent, top):
    """Row 1 to 6 whose line lies at y (top − 10 × (row − 1)) %, or None."""
    r = round((top - y_percent) / 10) + 1
    return r if 1 <= r <= 6 and abs(top - 10 * (r - 1) - y_percent) < 0.5 else None


def rows_of(dump, size, top):
    h = dump["window"][1]
    rows = {r: [] for r in range(1, 7)}
    for n in labels(dump, size):
        r = row_of(n["y"] / h * 100, top)
        if r:
            rows[r].append(n)
    for r in rows:
        rows[r].sort(key=lambda n: n["x"])
    return rows


def row_backgrounds(dump):
    rows = [n for n in dump["nodes"] if (n["picture"] or "").startswith("game51_game_shi_row_bg")]
    return sorted(rows, key=lambda n: -n["y"])


def lit(dump):
    return [i + 1 for i, n in enumerate(row_backgrounds(dump))
            if n["picture"] == "game51_game_shi_row_bg_light.png"]


def music_plays(dump):
    return [e for e in dump["audio"] if e["channel"] == "music" and e["op"] == "play"]


def check_poem(d, s):
    check(d["screen"] == "GameSence51", "the list opens the recitation screen: %s" % d["screen"])
    check(d["settings"].get("itemId_game51") == POEM, "itemId_game51 stored as %d" % POEM)
    check(str(POEM) in [n["text"] for n in labels(d, 30)], "the poem number shows")
    chars, pinyin = rows_of(d, 70, 80.5), rows_of(d, 36, 84.5)
    key = "game51_shi_%d_" % POEM
    for r in range(1, 7):
        want = s.get(key + POEM_ROWS[r - 1], "").replace(" ", "")
        got = "".join(n["text"] for n in chars[r])
        check(got == want, "row %d shows %r, the text holds %r" % (r, got, want))
        syllables = [p.replace("||", "") for p in s.get(key + POEM_ROWS[r - 1] + "_py", "").split(" ")]
        check([n["text"] for n in pinyin[r]] == syllables, "row %d's pinyin %r" % (r, syllables))
        check(len(chars[r]) == len(pinyin[r]) and len(chars[r]) > 0,
              "row %d: %d characters, %d syllables" % (r, len(chars[r]), len(pinyin[r])))
        for c, p in zip(chars[r], pinyin[r]):
            check(abs(c["x"] - p["x"]) < 0.01 and p["y"] > c["y"],
                  "row %d: '%s' at x %.2f has '%s' above it at x %.2f" % (r, c["text"], c["x"], p["text"], p["x"]))
    check(len(row_backgrounds(d)) == 6 and lit(d) == [], "six row backgrounds, none lit")


def main():
    s = resource_strings(resources)
    every = ["game51_shi_%d_%s.mp3" % (n, r) for n in range(1, 46) for r in POEM_ROWS]
    if "game51_shi_45_title" not in s or not all(os.path.exists(os.path.join(resources, f))
                                                  for f in every):
        return skipped()

    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.mkdir(data)
        run("recite_done.script", work, data)

        d = load(work, "list_first.json")
        check(d["screen"] == "Game51GateSence", "the gate's module 4 is the poem list: %s" % d["screen"])
        check(d["settings"].get("savedItemNo") == 4, "module 4 stored")
        count = int(s.get("game51_count", "45"))
        check(count >= 45 and list_items(d) == count,
              "the list holds its 45 poems and the shelf's after them: %s" % list_items(d))
        shown = {n["text"] for n in labels(d, 50)}
        check(s["game51_shi_1_title"] in shown and s["game51_shi_%d_title" % POEM] in shown,
              "the titles come from strings.plist")
        check(centred_poem(d)[0] in (1, 2, 3, 4, 5), "first use: poem 1 at the top")
        music = music_plays(d)
        check(music and music[-1]["file"] == "bgmusic_game51_gate.mp3", "the list's music plays")

        check_poem(load(work, "poem.json"), s)

        # Auto-play: each dump taken within half a second of a row's start shows that row lit.
        seen_lit = 0
        for i in range(1, 13):
            d = load(work, "auto_%d.json" % i)
            plays = music_plays(d)
            last = plays[-1]
            if d["time"] - last["t"] < 0.45:
                row = POEM_ROWS.index(last["file"][len("game51_shi_%d_" % POEM):-4]) + 1
                check(lit(d) == [row], "%s plays with row %d lit: %s" % (last["file"], row, lit(d)))
                seen_lit += 1
            check(len(lit(d)) == 1, "one row lit at a time: %s" % lit(d))
        check(seen_lit >= 2, "rows were seen lit while they played (%d)" % seen_lit)

        d = load(work, "auto_end.json")
        start = max(e["t"] for e in d["audio"] if e["channel"] == "effect" and e["op"] == "play")
        walk = [e for e in music_plays(d) if e["t"] > start]
        files = [e["file"] for e in walk]
        expected = [recording(1 + i % 6) for i in range(len(files))]
        check(len(files) >= 8 and files == expected,
              "start walks the six rows and goes round again: %s" % files)
        check(all(not e["loop"] for e in walk), "each recording plays once")
        gaps = [b["t"] - a["t"] for a, b in zip(walk, walk[1:])]
        check(all(0.5 < g < 6 for g in gaps), "each row waits for the one before: %s" % gaps)

        d = load(work, "row.json")
        check(music_plays(d)[-1]["file"] == recording(3), "a touch on line 1 plays %s" % recording(3))
        check(lit(d) == [3], "and lights row 3: %s" % lit(d))
        check("game51_btn_start.png" in [n["picture"] for n in d["nodes"]], "auto-play ended")

        d = load(work, "list_back.json")
        check(d["screen"] == "Game51GateSence", "back leads to the list")
        poem, off = centred_poem(d)
        check(poem == POEM and off < 1, "with poem %d in the middle (%s, %s px off)" % (POEM, poem, off))

        run("recite_restart.script", work, data)
        d = load(work, "restart.json")
        check(d["screen"] == "Game51GateSence", "after a restart the gate opens the list")
        poem, off = centred_poem(d)
        check(poem == POEM and off < 1, "at poem %d (%s, %s px off)" % (POEM, poem, off))

    return check.report()


if __name__ == "__main__":
    sys.exit(main())
