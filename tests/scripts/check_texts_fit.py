#!/usr/bin/env python3
"""Texts that fit, measured by the window backend's own fonts (offscreen) on
the full resources: every quiz card's title and author within its card,
every quiz title plate's title and author within the plate's frame and
apart, every trainer row's syllables clear of each other, and the trainer's
number on the board's band above the title's row.

usage: check_texts_fit.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when RESOURCES is not the full resource folder.
"""
import os
import subprocess
import sys
import tempfile

from driver_run import CLOCK, Checks, load, resource_strings, script_args, skipped
from quiz_cards import apart, author, cards_seen, title, within

velmora, resources, scripts = script_args()
check = Checks()
QUIZ_POEMS, TRAINER_POEMS = 40, 45
SWIPES = 56
FRAME = 14  # picture pixels from a panel's edge to the frame it draws
PINYIN = [0, 112, 243]
GAP = 4  # design points between two syllables


def run(work, name, text):
    data = os.path.join(work, "data_" + name)
    os.mkdir(data)
    path = os.path.join(work, name + ".script")
    with open(path, "w") as f:
        f.write(text)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="detect_leaks=0")
    proc = subprocess.run([velmora, "--offscreen", "--resources", resources, "--data", data,
                           "--script", path, "--clock", CLOCK],
                          cwd=work, env=env, capture_output=True, text=True, timeout=280)
    if proc.returncode != 0:
        sys.exit("%s: velmora exited %d: %s" % (name, proc.returncode, proc.stderr.strip()))


def frame_of(node):
    x0, y0, x1, y1 = node["box"]
    ix, iy = FRAME * node["scaleX"], FRAME * node["scaleY"]
    return [x0 + ix, y0 + iy, x1 - ix, y1 - iy]


def one(dump, keep):
    found = [n for n in dump["nodes"] if keep(n)]
    return found[0] if len(found) == 1 else None


def check_plate(d, s, poem):
    plate = one(d, lambda n: n["picture"] == "game401_game_titlebg.png")
    t = one(d, lambda n: n["type"] == "Label" and n["text"] == title(s, poem))
    a = one(d, lambda n: n["type"] == "Label" and n["text"] == author(s, poem))
    if not (plate and t and a):
        return "poem %d: the plate, its title and author not found once each" % poem
    frame = frame_of(plate)
    if not (within(t["box"], frame) and within(a["box"], frame) and apart(t["box"], a["box"])):
        return "poem %d: title %s, author %s, frame %s" % (poem, t["box"], a["box"], frame)
    return None


def check_trainer(d, poem):
    w = d["window"][0]
    rows = [n for n in d["nodes"] if n["picture"] == "game51_game_shi_row_bg.png"]
    if len(rows) != 6:
        return ["poem %d: %d rows" % (poem, len(rows))]
    faults = []
    for row in rows:
        x0, y0, x1, y1 = row["box"]
        syllables = sorted((n for n in d["nodes"] if n["type"] == "Label" and n["text"]
                            and n["color"] == PINYIN and x0 <= n["x"] <= x1 and y0 <= n["y"] <= y1),
                           key=lambda n: n["x"])
        for a, b in zip(syllables, syllables[1:]):
            if b["box"][0] - a["box"][2] < GAP * w / 480 - 0.01:
                faults.append("poem %d: %s and %s touch" % (poem, a["text"], b["text"]))
        if any(not within(n["box"], row["box"]) for n in syllables):
            faults.append("poem %d: a syllable leaves its row" % poem)
    board = one(d, lambda n: n["picture"] == "game51_game_shi_bg.png")
    number = one(d, lambda n: n["type"] == "Label" and n["text"] == str(poem)
                 and n["color"] == [255, 255, 255])
    top_row = max(rows, key=lambda n: n["y"])
    if not (board and number):
        faults.append("poem %d: board or number not found once" % poem)
    else:
        band_bottom = board["box"][3] - (4 + 24) * board["scaleY"]
        lo, hi = number["box"][1], number["box"][3]
        if hi > board["box"][3] + 0.5 or lo < max(band_bottom, top_row["box"][3]) - 0.5:
            faults.append("poem %d: number %s off the band" % (poem, number["box"]))
    return faults


def main():
    s = resource_strings(resources)
    if not s or "game401_c_40_num" not in s or "game51_shi_45_title" not in s:
        return skipped()
    with open(os.path.join(scripts, "quiz_open.script")) as f:
        quiz_open = f.read()
    with open(os.path.join(scripts, "recite_done.script")) as f:
        recite = f.read()
    to_list = quiz_open[:quiz_open.index("# Slide card 3 in")]
    to_trainer = recite[:recite.index("dump list_first.json")]

    # The games' own poems, then the shelf's after them.
    quiz_poems = int(s.get("game401_count", str(QUIZ_POEMS)))
    trainer_poems = int(s.get("game51_count", str(TRAINER_POEMS)))
    swipes = SWIPES * quiz_poems // QUIZ_POEMS + 1
    with tempfile.TemporaryDirectory() as work:
        # The quiz list swiped through by less than a card at a time, then
        # the last card and the next button round to the one before it.
        lines = []
        for i in range(swipes):
            lines += ["down 70 45", "move 60 45", "move 50 45", "move 40 45", "move 30 45",
                      "wait 0.5", "up 30 45", "wait 0.5", "dump cards_%d.json" % i]
        lines += ["tapnode %d" % quiz_poems, "wait 1.5", "dump plate_%d.json" % quiz_poems]
        for poem in range(1, quiz_poems):
            lines += ["tap 85 7", "wait 1.5", "dump plate_%d.json" % poem]
        run(work, "quiz", to_list + "\n".join(lines) + "\n")

        seen = cards_seen(load(os.path.join(work, "list.json")), s)
        for i in range(swipes):
            seen.update(cards_seen(load(os.path.join(work, "cards_%d.json" % i)), s))
        check(sorted(seen) == list(range(1, quiz_poems + 1)), "every card in view: %s" % sorted(seen))
        check(all(t and a for t, a in seen.values()),
              "every card holds its title and author; not: %s" %
              [p for p, (t, a) in sorted(seen.items()) if not (t and a)])
        faults = [check_plate(load(os.path.join(work, "plate_%d.json" % p)), s, p)
                  for p in range(1, quiz_poems + 1)]
        check(not any(faults), "every plate holds its title and author: %s" %
              [f for f in faults if f])

        # The trainer from poem 1 on by its next button.
        lines = ["tapnode 1", "wait 1.5", "dump trainer_1.json"]
        for poem in range(2, trainer_poems + 1):
            lines += ["tapnode game51_btn_next.png", "wait 1.5", "dump trainer_%d.json" % poem]
        run(work, "trainer", to_trainer + "wait 1.5\n" + "\n".join(lines) + "\n")
        faults = []
        for poem in range(1, trainer_poems + 1):
            faults += check_trainer(load(os.path.join(work, "trainer_%d.json" % poem)), poem)
        check(not faults, "the trainer's pinyin and number fit: %s" % faults[:10])
    return check.report()


if __name__ == "__main__":
    sys.exit(main())
