#!/usr/bin/env python3
"""Plays the fill-in quiz through the real binary on the full resources: the
list from the gate, poem 3 chosen, one wrong drop (its character keeps a
colour of its own after the mark), a character dropped on the button row (it
goes back), every character dragged onto its cell, the result panel, its next
to poem 4, the study mode's recordings, and back to the quiz and the list;
and the list swiped from card 1 to card 40, every card's title and author
within the card. It reads the grid only off the dump and the answers only
from the quiz data in "strings.plist".

usage: check_quiz.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when RESOURCES is not the full resource folder.
"""
import os
import sys
import tempfile

from driver_run import (Checks, POEM_ROWS, load as load_dump, resource_strings, run_script,
                        script_args, skipped)
from quiz_cards import author, cards_seen, title

velmora, resources, scripts = script_args()
POEM = 3
SWIPES = 56
check = Checks()


def answers(s, poem):
    n = int(s["game401_c_%d_num" % poem])
    return [s["game401_c%d_%d_%d" % (r, poem, c)] for r in range(1, 5) for c in range(1, n + 1)]


def line(s, r, poem):
    n = int(s["game401_c_%d_num" % poem])
    return "".join(s["game401_c%d_%d_%d" % (r, poem, c)] for c in range(1, n + 1))


def cells(dump):
    """The cell pictures by their tags 1..4N: centres in window pixels."""
    found = {n["tag"]: (n["x"], n["y"]) for n in dump["nodes"]
             if n["type"] == "Sprite" and n["picture"] == "game401_font_bg.png"}
    return [found[k] for k in sorted(found)]


def loose(dump):
    """The movable characters (tag 1) in draw order: [text, x, y]."""
    return [[n["text"], n["x"], n["y"]] for n in dump["nodes"]
            if n["type"] == "Label" and n["tag"] == 1]


def labels(dump):
    return [n["text"] for n in dump["nodes"] if n["type"] == "Label" and n["onscreen"]]


def effects(dump, file):
    return sum(1 for e in dump["audio"]
               if e["channel"] == "effect" and e["op"] == "play" and e["file"] == file)


def shown(dump, picture):
    return [n for n in dump["nodes"] if n["picture"] == picture and n["onscreen"]]


def centred_card(dump):
    """The number on the card nearest the middle of the window."""
    w = dump["window"][0]
    cards = [n for n in dump["nodes"]
             if n["type"] == "Button" and n["picture"] == "game401_gate_listbg.png"]
    if not cards:
        return None
    card = min(cards, key=lambda n: abs(n["x"] - w / 2))
    x0, y0, x1, y1 = card["box"]
    numbers = [n["text"] for n in dump["nodes"] if n["type"] == "Label" and n["text"]
               and n["text"].isdigit() and x0 <= n["x"] <= x1 and y0 <= n["y"] <= y1]
    return int(numbers[0]) if numbers else None


LOOSE_COLOUR = [247, 245, 208]
WHITE = [255, 255, 255]


def at(dump, text, point):
    """The labels showing `text` whose anchor lies on `point` (within a pixel)."""
    return [n for n in dump["nodes"] if n["type"] == "Label" and n["text"] == text
            and abs(n["x"] - point[0]) < 1 and abs(n["y"] - point[1]) < 1]


def drag(dump, start, end):
    w, h = dump["window"]
    pct = lambda p: "%.4f %.4f" % (p[0] / w * 100, p[1] / h * 100)
    return ["down " + pct(start), "move " + pct(end), "up " + pct(end)]


def main():
    s = resource_strings(resources)
    if not s or "game401_c_40_num" not in s or \
            not os.path.exists(os.path.join(resources, "game401_shi_4_title.mp3")):
        return skipped()
    want = answers(s, POEM)
    with open(os.path.join(scripts, "quiz_open.script")) as f:
        opening = f.read()
    with open(os.path.join(scripts, "quiz_done.script")) as f:
        closing = f.read()

    with tempfile.TemporaryDirectory() as work:
        def run(name, text):
            data = os.path.join(work, "data_" + name)
            os.mkdir(data)
            path = os.path.join(work, name + ".script")
            with open(path, "w") as f:
                f.write(text)
            run_script(velmora, resources, data, path, work)

        def load(name):
            return load_dump(os.path.join(work, name))

        run("open", opening)
        d = load("list.json")
        check(d["screen"] == "Game401GateSence", "the gate's module 2 is the quiz list")
        check(centred_card(d) == 1, "a first visit centres poem 1")
        quiz = load("quiz.json")
        check(quiz["screen"] == "GameSence401", "choosing card 3 opens the quiz")
        check(quiz["settings"].get("itemId_game401") == POEM, "the quiz stores its poem")
        check(title(s, POEM) in labels(quiz), "the quiz shows poem 3's title")
        grid, chars = cells(quiz), loose(quiz)
        check(len(grid) == len(want) and sorted(c[0] for c in chars) == sorted(want),
              "%d cells and the poem's characters loose below them" % len(want))
        if check.failures:
            return check.report()

        # One wrong drop on cell 1, a look once its mark is gone, another
        # character dropped on the study button, the wrong one taken back to
        # its place, then every character onto its cell.
        wrong = next(i for i, c in enumerate(chars) if c[0] != want[0])
        other = next(i for i, c in enumerate(chars) if i != wrong)
        w, h = quiz["window"]
        on_button = (0.615 * w, 0.07 * h)
        moves = drag(quiz, chars[wrong][1:], grid[0]) + ["dump wrong.json", "wait 1.5",
                                                          "dump wrong_later.json"]
        moves += drag(quiz, chars[other][1:], on_button) + ["wait 1.5", "dump on_button.json"]
        moves += drag(quiz, grid[0], chars[wrong][1:]) + ["dump taken_out.json"]
        used = set()
        for k, ch in enumerate(want):
            i = next(i for i, c in enumerate(chars) if c[0] == ch and i not in used)
            used.add(i)
            moves += drag(quiz, chars[i][1:], grid[k])
        run("done", opening + "\n" + "\n".join(moves) + "\n" + closing)

        again = load("quiz.json")
        check(cells(again) == grid and [c[0] for c in loose(again)] == [c[0] for c in loose(quiz)],
              "the same grid on the second run")
        d = load("wrong.json")
        check(effects(d, "game401_answer_wrong.mp3") == 1, "the wrong drop plays the wrong sound")
        left = [c for c in loose(d) if abs(c[1] - grid[0][0]) < 1 and abs(c[2] - grid[0][1]) < 1]
        check(len(left) == 1 and left[0][0] == chars[wrong][0],
              "the wrong character stays where it was dropped, still movable")
        marks = [n for n in d["nodes"] if n["picture"] == "game401_answer_wrong.png"]
        check(len(marks) == 1 and abs(marks[0]["x"] - grid[0][0]) < 1 and
              abs(marks[0]["y"] - grid[0][1]) < 1, "and the cell has the (blinking) wrong mark")

        d = load("wrong_later.json")
        check(not [n for n in d["nodes"] if n["picture"] == "game401_answer_wrong.png"],
              "the mark is gone after 1.5 s")
        left = at(d, chars[wrong][0], grid[0])
        check(len(left) == 1 and left[0]["visible"] and
              left[0]["color"] not in (LOOSE_COLOUR, WHITE),
              "the wrong character keeps a colour of its own: %s" %
              [n["color"] for n in left])

        d = load("on_button.json")
        check(d["screen"] == "GameSence401" and d["transition"] is None,
              "a character dropped on the study button presses nothing")
        back = at(d, chars[other][0], chars[other][1:])
        check(len(back) == 1 and back[0]["tag"] == 1 and back[0]["color"] == LOOSE_COLOUR,
              "and goes back to where it was picked up, still movable")

        d = load("taken_out.json")
        out = at(d, chars[wrong][0], chars[wrong][1:])
        check(len(out) == 1 and out[0]["color"] == LOOSE_COLOUR,
              "the wrong character taken out of its cell is loose again")

        d = load("done.json")
        check(effects(d, "game401_answer_right.mp3") == len(want), "a right sound per cell")
        check(effects(d, "game401_gate_success.mp3") == 1, "the success sound")
        check(loose(d) == [], "every character is locked")
        placed = {(round(n["x"]), round(n["y"])): n["text"] for n in d["nodes"]
                  if n["type"] == "Label" and n["tag"] == 0}
        check([placed.get((round(x), round(y))) for x, y in grid] == want,
              "each cell holds its character")
        check(shown(d, "resultbg.png") and shown(d, "game401_img_win.png"), "the result panel")
        check(not shown(d, "game401_btn_next.png") and shown(d, "game401_gamebtn_next.png"),
              "the bottom buttons give way to the panel's")

        d = load("next.json")
        check(d["screen"] == "GameSence401" and d["settings"].get("itemId_game401") == POEM + 1,
              "the panel's next opens poem 4")
        check(title(s, POEM + 1) in labels(d), "showing poem 4's title")

        d = load("study.json")
        check(d["screen"] == "GameSence401Study", "the study button opens the study mode")
        rows = [title(s, 4), author(s, 4)] + \
               [line(s, r, 4) for r in range(1, 5)]
        check(all(r in labels(d) for r in rows), "with poem 4's six rows")

        d = load("study_play.json")
        walked = [e["file"] for e in d["audio"] if e["channel"] == "music" and e["op"] == "play"
                  and e["file"].startswith("game401_shi_")]
        expected = ["game401_shi_4_%s.mp3" % r for r in POEM_ROWS]
        check(walked[:6] == expected and len(walked) > 6 and walked[6] == expected[0],
              "play walks the six recordings on the music channel and starts again: %s" % walked)

        d = load("back_quiz.json")
        check(d["screen"] == "GameSence401" and title(s, 4) in labels(d), "back: the quiz of poem 4")
        d = load("back_list.json")
        check(d["screen"] == "Game401GateSence", "back again: the list")
        check(centred_card(d) == 4, "centred on poem 4: %s" % centred_card(d))

        # The list swiped through, slowly enough not to fling, by less than a
        # card's width a time so that each card is once wholly in the window.
        # The quiz's own 40 cards, then the shelf's poems after them.
        count = int(s.get("game401_count", "40"))
        swipes_needed = SWIPES * count // 40 + 1
        swipes = []
        for i in range(swipes_needed):
            swipes += ["down 70 45", "move 60 45", "move 50 45", "move 40 45", "move 30 45",
                       "wait 0.5", "up 30 45", "wait 0.5", "dump cards_%d.json" % i]
        cut = opening.index("# Slide card 3 in")
        run("cards", opening[:cut] + "\n".join(swipes) + "\n")
        seen = cards_seen(load("list.json"), s)
        for i in range(swipes_needed):
            seen.update(cards_seen(load("cards_%d.json" % i), s))
        check(sorted(seen) == list(range(1, count + 1)), "every card comes into view: %s" % sorted(seen))
        check(all(t for t, _ in seen.values()),
              "every card's title lies within its card; not: %s" %
              [p for p, (t, _) in sorted(seen.items()) if not t])
        check(all(a for _, a in seen.values()),
              "and its author; not: %s" % [p for p, (_, a) in sorted(seen.items()) if not a])
    return check.report()


if __name__ == "__main__":
    sys.exit(main())
