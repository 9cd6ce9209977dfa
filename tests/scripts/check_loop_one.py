#!/usr/bin/env python3
"""In 单首循环 the anthology reader recites the poem again where it stands:
the commentary a learner scrolled down stays where it was left when the
recitation starts over (静夜思's clip is about 13 s)."""
import os
import sys
import tempfile

from driver_run import Checks, clip_plays, load, run_script, script_args, skipped

LINES = [
    "wait 3", "tapnode yszc_btn_ok.png", "wait 1", "tapnode btn_start1.png", "wait 1.5",
    "tapnode gatebg_1.png", "wait 1.5",
    "focus 2", "type 静夜思", "tapnode game120_search_btn.png",
    "tapnode game120_search_list_itembg.png", "wait 1.5",
    # 单首循环, chosen by its words.
    "tapnode game120_detail_btn_set.png", "wait 1.5", "tapnode 单首循环",
    "tapnode game120_playset_btn_ok.png", "wait 1.5",
    "dump top.json",
    # The commentary (the lower text area) pushed up a long way.
    "down 50 12", "move 50 17", "move 50 22", "move 50 27", "move 50 31", "wait 0.5", "up 50 31",
    "wait 2", "dump scrolled.json",
    "wait 16", "dump again.json",
]


def commentary_box(dump):
    """The box of the label in the lowest text area."""
    nodes = dump["nodes"]
    views = [i for i, n in enumerate(nodes) if n["type"] == "ScrollView"]
    lowest = min(views, key=lambda i: nodes[i]["box"][1])
    x0, y0, x1, y1 = nodes[lowest]["box"]
    for n in nodes[lowest + 1:]:
        if n["type"] == "Label" and x0 <= n["x"] <= x1:
            return n["box"]
    return None


def main():
    velmora, resources, _ = script_args()
    if not os.path.exists(os.path.join(resources, "velmora_v3.db")):
        return skipped()
    check = Checks()
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.makedirs(data)
        script = os.path.join(work, "loop.script")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(LINES) + "\n")
        run_script(velmora, resources, data, script, work)
        top, scrolled, again = (load(os.path.join(work, n))
                                for n in ("top.json", "scrolled.json", "again.json"))
    check(top["settings"].get("game120_user_selected_play_type") == 1, "单首循环 was not chosen")
    check(again["screen"] == "Game120DetailSence", again["screen"])
    plays = clip_plays(again)
    check(len(plays) >= 3 and len(set(plays[-2:])) == 1, "recited again: %s" % plays[-3:])
    before, after = commentary_box(top), commentary_box(scrolled)
    check(before and after and after[3] > before[3] + 20, "the drag scrolled the commentary")
    check(commentary_box(again) == after,
          "the commentary stayed where it was left: %s, then %s" % (after, commentary_box(again)))
    return check.report()


sys.exit(main())
