#!/usr/bin/env python3
"""The learner's record through the real binary on the full resources, over
restarts with the clock moved on: quiz poem 3 solved carries its done mark;
an hour later the review lists it as learned and not due; three days later
(FSRS: a first Good is due after 3 days) it is due and its row opens the quiz
of poem 3, whose back returns to the review; a favourite set in the anthology
reader is on after a restart and listed on the review screen.

usage: check_record.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when RESOURCES is not the full resource folder.
"""
import os
import subprocess
import sys
import tempfile

from driver_run import Checks, load, resource_strings, script_args, shorten, skipped, texts
from check_quiz import POEM, answers, cells, drag, loose, title

velmora, resources, scripts = script_args()
check = Checks()
# 08:00 UTC, so an hour later is the same day.
START = 1767254400
HOUR = 3600
# Calendar days are local: fix the zone the runs see.
ENV = dict(os.environ, TZ="UTC0")


def run(work, data, name, text, clock):
    path = os.path.join(work, name + ".script")
    with open(path, "w") as f:
        f.write(text)
    proc = subprocess.run([velmora, "--headless", "--resources", resources, "--data", data,
                           "--script", path, "--clock", str(clock)],
                          cwd=work, env=ENV, capture_output=True, text=True, timeout=300)
    if proc.returncode != 0:
        sys.exit("%s: velmora exited %d: %s" % (name, proc.returncode, proc.stderr.strip()))


def script(name):
    with open(os.path.join(scripts, name)) as f:
        return f.read()


HEADERS = ("今日一首", "今日复习 ", "收藏 ", "已学 ")


def review_lists(dump):
    """The review screen's four sections (today, due, favourites, learned): (items,
    titles of the rows made) of the list under each header; (0, []) for an empty
    section, which shows one line and no list."""
    views = [n for n in dump["nodes"] if n["type"] == "ListView"]
    rows = [n for n in dump["nodes"] if n["type"] == "Button" and n["picture"] == "review_listitem.png"]
    labels = [n for n in dump["nodes"] if n["type"] == "Label" and n["text"]]
    headers = [next((l for l in labels if l["text"].startswith(h)), None) for h in HEADERS]
    out = [(0, [])] * len(HEADERS)
    for v in views:
        vx0, vy0, vx1, vy1 = v["box"]
        titles = []
        for r in rows:
            x0, y0, x1, y1 = r["box"]
            if not (vx0 <= r["x"] <= vx1 and vy0 <= r["y"] <= vy1):
                continue
            inside = sorted((l for l in labels if x0 <= l["x"] <= x1 and y0 <= l["y"] <= y1),
                            key=lambda l: l["x"])
            if inside:
                titles.append(inside[0]["text"])
        # The list belongs to the nearest header above it (window y grows upwards).
        above = [(h["y"] - vy1, i) for i, h in enumerate(headers) if h and h["y"] >= vy1]
        if above:
            out[min(above)[1]] = (v["items"], titles)
    return out


def shown(dump, picture):
    return [n for n in dump["nodes"] if n["picture"] == picture and n["onscreen"]]


def marked_cards(dump):
    """The numbers on the quiz cards whose done mark shows."""
    cards = [n for n in dump["nodes"] if n["type"] == "Button" and n["picture"] == "game401_gate_listbg.png"]
    marks = [n for n in dump["nodes"] if n["picture"] == "mark_done.png" and n["visible"]]
    found = []
    for c in cards:
        x0, y0, x1, y1 = c["box"]
        if any(x0 <= m["x"] <= x1 and y0 <= m["y"] <= y1 for m in marks):
            numbers = [n["text"] for n in dump["nodes"] if n["type"] == "Label" and n["text"]
                       and n["text"].isdigit() and x0 <= n["x"] <= x1 and y0 <= n["y"] <= y1]
            found += [int(t) for t in numbers]
    return found


def main():
    s = resource_strings(resources)
    if not s or "game401_c_40_num" not in s or "game590_s_1_title" not in s:
        return skipped()
    poem_title = title(s, POEM)
    opening = script("quiz_open.script")
    with tempfile.TemporaryDirectory() as work:
        probe, data = os.path.join(work, "probe"), os.path.join(work, "data")
        os.mkdir(probe)
        os.mkdir(data)
        run(work, probe, "probe", opening, START)
        quiz = load(os.path.join(work, "quiz.json"))
        grid, chars, want = cells(quiz), loose(quiz), answers(s, POEM)
        moves = []
        used = set()
        for k, ch in enumerate(want):
            i = next(i for i, c in enumerate(chars) if c[0] == ch and i not in used)
            used.add(i)
            moves += drag(quiz, chars[i][1:], grid[k])
        run(work, data, "solve", opening + "\n" + "\n".join(moves) +
            "\nwait 2\ndump solved.json\nkey 6\nwait 1.5\ndump list_marked.json\n", START)
        d = load(os.path.join(work, "solved.json"))
        check(shown(d, "game401_img_win.png"), "quiz poem 3 is solved")
        d = load(os.path.join(work, "list_marked.json"))
        check(d["screen"] == "Game401GateSence", "back: the quiz list")
        check(marked_cards(d) == [3], "only card 3 carries the done mark: %s" % marked_cards(d))

        run(work, data, "hour", script("record_review.script"), START + HOUR)
        d = load(os.path.join(work, "review.json"))
        check(d["screen"] == "ReviewSence", "the menu's seal opens the review screen")
        lists = review_lists(d)
        check(all(h in "".join(texts(d)) for h in HEADERS),
              "four sections: today, due, favourites, learned")
        if len(lists) == 4:
            check(lists[1] == (0, []), "an hour later nothing is due: %s" % (lists[1],))
            check(lists[3] == (1, [poem_title]), "poem 3 is listed as learned: %s" % (lists[3],))
            check(lists[0][0] == 1 and poem_title not in lists[0][1],
                  "today's poem is one not yet learned: %s" % (lists[0],))
        check("今日复习 0 首" in texts(d) and "收藏 0 首" in texts(d), "the count lines")

        later = START + 3 * 24 * HOUR + HOUR
        run(work, data, "due", script("record_review.script") +
            "tapnode %s\nwait 1.5\ndump review_quiz.json\nkey 6\nwait 1.5\ndump review_back.json\n"
            % poem_title, later)
        d = load(os.path.join(work, "review.json"))
        lists = review_lists(d)
        check(len(lists) == 4 and lists[1] == (1, [poem_title]),
              "three days later poem 3 is due: %s" % (lists[1:2],))
        check("今日复习 1 首" in texts(d), "今日复习 1 首")
        d = load(os.path.join(work, "review_quiz.json"))
        check(d["screen"] == "GameSence401" and d["settings"].get("itemId_game401") == POEM,
              "its row opens the quiz of poem 3")
        d = load(os.path.join(work, "review_back.json"))
        check(d["screen"] == "ReviewSence", "back from the quiz: the review screen")

        run(work, data, "favourite", script("record_favourite.script"), later)
        d = load(os.path.join(work, "favourite_set.json"))
        check(d["screen"] == "Game120DetailSence", "the anthology reader")
        check(shown(d, "btn_favourite_on.png") and not shown(d, "btn_favourite.png"),
              "its favourite toggle is on")
        reader_titles = [shorten(t) for t in texts(d) if t]
        run(work, data, "favourite_restart", script("record_favourite_restart.script"),
            later + HOUR)
        d = load(os.path.join(work, "favourite_reader.json"))
        check(d["screen"] == "Game120DetailSence" and shown(d, "btn_favourite_on.png"),
              "after a restart the toggle is still on")
        d = load(os.path.join(work, "favourite_review.json"))
        lists = review_lists(d)
        check(d["screen"] == "ReviewSence" and "收藏 1 首" in texts(d), "收藏 1 首")
        check(len(lists) == 4 and lists[2][0] == 1 and lists[2][1] and
              lists[2][1][0] in reader_titles,
              "the favourite is listed: %s" % (lists[2:3],))
    return check.report()


if __name__ == "__main__":
    sys.exit(main())
