#!/usr/bin/env python3
"""On a phone's window (390 x 844, and a small 360 x 640), every button, edit
box, radio button, picture the screens hit-test and list row of each module's
main screens takes touches over at least 44 x 44 pixels ("hit" in the dump),
and the design's circles stay round where the design keeps its shape.
Prints what it measured; fails on any target under 44 pixels."""
import os
import sys
import tempfile

from driver_run import Checks, run_script, load, script_args, skipped

LEAST = 44
OPENING = ["wait 3", "tapnode yszc_btn_ok.png", "wait 1", "dump menu.json",
           "tapnode btn_start1.png", "wait 1.5", "dump gate.json"]
# One card along, held still before the lift so the gate rests on it.
SWIPE = ["down 90 45", "move 75 45", "move 60 45", "move 45 45", "move 30 45", "wait 0.5",
         "up 30 45", "wait 1.5"]
# Each module's main screens, after the gate has it centred.
ROADS = {
    1: ["tapnode gatebg_1.png", "wait 1.5", "dump search.json",
        "tapnode game120_search_dropdownlist.png", "dump kinds.json",
        "tapnode game120_search_dropdownlist.png",
        "tapnode game120_search_list_itembg.png", "wait 1.5", "dump reader.json",
        "tapnode game120_detail_btn_set.png", "wait 1.5", "dump playset.json"],
    2: ["tapnode gatebg_2.png", "wait 1.5", "dump list.json",
        "tapnode 1", "wait 1.5", "dump quiz.json"],
    3: ["tapnode gatebg_3.png", "wait 1.5", "dump levels.json",
        "tapnode 1", "wait 1.5", "dump game.json"],
    4: ["tapnode gatebg_4.png", "wait 1.5", "dump list.json",
        "tapnode 1", "wait 1.5", "dump poem.json"],
    5: ["tapnode gatebg_5.png", "wait 1.5", "dump search.json",
        "tapnode game630_search_listitembg.png", "wait 1.5", "dump reader.json",
        "tapnode game630_detail_btn_set.png", "wait 1.5", "dump playset.json"],
    "menu": ["wait 3", "dump consent.json", "tapnode yszc_btn_ok.png", "wait 1",
             "tapnode comment_showbtn.png", "wait 1.5", "dump comment.json", "key 6", "wait 1.5",
             "tapnode menu_review.png", "wait 1.5", "dump review.json"],
}
# The screen each dump must show: a road that went astray measures nothing.
SCREENS = {
    1: {"search.json": "Game120SearchSence", "kinds.json": "Game120SearchSence",
        "reader.json": "Game120DetailSence", "playset.json": "Game120PlaySetSence"},
    2: {"list.json": "Game401GateSence", "quiz.json": "GameSence401"},
    3: {"levels.json": "Game590GateSence", "game.json": "Game590GameSence"},
    4: {"list.json": "Game51GateSence", "poem.json": "GameSence51"},
    5: {"search.json": "Game630SearchSence", "reader.json": "Game630DetailSence",
        "playset.json": "Game630PlaySetSence"},
    "menu": {"consent.json": "MenuSence", "comment.json": "CommentSence",
             "review.json": "ReviewSence"},
}
TARGETS = {"Button", "EditBox", "RadioButton", "Sprite", "Label", "Slider"}
ROUND = ("comment_showbtn.png", "menu_review.png", "btn_favourite.png")


def walk(velmora, resources, size, lines):
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.makedirs(data)
        script = os.path.join(work, "walk.script")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        run_script(velmora, resources, data, script, work, timeout=300, size=size)
        return {name: load(os.path.join(work, name)) for name in sorted(os.listdir(work))
                if name.endswith(".json")}


def shows(dump, picture):
    return any(n["onscreen"] and n["picture"] == picture for n in dump["nodes"])


def road(velmora, resources, size, module):
    if module == "menu":
        return walk(velmora, resources, size, ROADS[module])
    # Swiped one card at a time until the module's card is in view.
    for swipes in range(5):
        probe = walk(velmora, resources, size, OPENING + SWIPE * swipes + ["dump here.json"])["here.json"]
        if shows(probe, "gatebg_%d.png" % module):
            return walk(velmora, resources, size, OPENING + SWIPE * swipes + ROADS[module])
    sys.exit("module %d never came into view on the gate at %s" % (module, size))


def small_targets(dump):
    out = []
    for n in dump["nodes"]:
        if "hit" not in n or not n["onscreen"]:
            continue
        if n["type"] not in TARGETS and n.get("index") is None:
            continue
        x0, y0, x1, y1 = n["hit"]
        if x1 - x0 < LEAST - 1e-3 or y1 - y0 < LEAST - 1e-3:
            out.append("%s %s%s %.1f x %.1f" % (n["type"], n["picture"] or "", n["text"] or "",
                                                x1 - x0, y1 - y0))
    return out


def main():
    velmora, resources, _ = script_args()
    if not os.path.exists(os.path.join(resources, "velmora_v3.db")):
        return skipped()
    check = Checks()
    for size in ("390x844", "360x640"):
        counted = 0
        roundness = {}
        for module in ROADS:
            for name, dump in road(velmora, resources, size, module).items():
                if name == "here.json":
                    continue
                where = "%s %s %s (%s)" % (size, module, name, dump["screen"])
                want = SCREENS[module].get(name)
                check(want is None or dump["screen"] == want, "%s: not on %s" % (where, want))
                counted += sum(1 for n in dump["nodes"] if "hit" in n and n["onscreen"])
                for small in small_targets(dump):
                    # The review screen is no module's: told, not failed.
                    if name == "review.json":
                        print("%s: %s" % (where, small))
                    else:
                        check(False, "%s: %s" % (where, small))
                for n in dump["nodes"]:
                    if n["onscreen"] and n["picture"] in ROUND:
                        x0, y0, x1, y1 = n["box"]
                        roundness[n["picture"]] = (x1 - x0) / (y1 - y0)
        print("%s: %d touch targets looked at; width / height of the round ones: %s" % (
            size, counted, ", ".join("%s %.3f" % kv for kv in sorted(roundness.items()))))
        if size == "390x844":
            for picture, ratio in roundness.items():
                check(abs(ratio - 1) <= 0.03, "%s: %s is drawn %.3f as wide as tall" % (size, picture, ratio))
    return check.report()


sys.exit(main())
