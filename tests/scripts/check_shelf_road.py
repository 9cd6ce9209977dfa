#!/usr/bin/env python3
"""The textbook shelf through the real binary on the full resources: the menu's
课本 seal opens it; 一年级上 lists its texts in textbook order; the 拼音 toggle
puts a syllable over every character of 静夜思 and takes them away; back
returns to the same volume; 风 (李峤) and 陋室铭 open in the second
collection's reader with four pages and a clip, and 风's 练习 opens it as a
quiz poem after the quiz's own; a text learned in the quiz carries its mark.

usage: check_shelf_road.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when RESOURCES is not the full resource folder.
"""
import os
import re
import sqlite3
import subprocess
import sys
import tempfile

from driver_run import Checks, load, resource_strings, run_script, script_args, shorten, skipped
from check_quiz import POEM, answers, cells, drag, loose

velmora, resources, scripts = script_args()
check = Checks()
PINYIN = [0, 112, 243]
TABS = ["game630_detail_thebtn_%s.png" % t for t in ("yiwen", "zhushi", "shangxi", "zuozhe")]


def shelf_rows():
    db = sqlite3.connect("file:%s?mode=ro" % os.path.join(resources, "gushici.db"), uri=True)
    rows = db.execute("SELECT d_volume, d_position, d_title, d_author, d_collection, d_poem_id "
                      "FROM t_shelf ORDER BY d_volume, d_position").fetchall()
    return rows, db


def row_title(title, author):
    return "%s · %s" % (shorten(title), author or "佚名")


def listed(dump):
    """The text rows the shelf shows, top to bottom, and the text list's item count."""
    rows = sorted((n for n in dump["nodes"] if n["type"] == "Label" and n["onscreen"]
                   and " · " in (n["text"] or "")), key=lambda n: -n["y"])
    lists = [n for n in dump["nodes"] if n["type"] == "ListView"]
    return [n["text"] for n in rows], [n["items"] for n in lists]


def syllables(dump):
    return [n["text"] for n in dump["nodes"] if n["type"] == "Label" and n["visible"]
            and n["color"] == PINYIN and n["text"]]


def seed_volume(data, volume):
    """The settings of a learner who opened `volume` last."""
    path = os.path.join(data, "settings.xml")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    entry = '<int key="shelf_volume">%d</int>' % volume
    text, n = re.subn(r'<int key="shelf_volume">-?\d+</int>', entry, text)
    if not n:
        text = text.replace("</settings>", "  %s\n</settings>" % entry)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def run(work, data, name, body):
    path = os.path.join(work, name + ".script")
    with open(path, "w", encoding="utf-8") as f:
        f.write(body)
    run_script(velmora, resources, data, path, work)


def first_run(work, data, rows, db):
    run_script(velmora, resources, data, os.path.join(scripts, "shelf_road.script"), work)
    d = load(os.path.join(work, "shelf.json"))
    check(d["screen"] == "ShelfSence", "the menu's 课本 seal opens the shelf: %s" % d["screen"])
    first = [row_title(r[2], r[3]) for r in rows if r[0] == 1]
    shown, items = listed(d)
    check(len(first) > 0 and shown == first[:len(shown)] and len(shown) >= min(len(first), 5),
          "一年级上 lists its texts in textbook order: %s, want %s" % (shown, first))
    check(sorted(items) == sorted([18, len(first)]), "18 volumes and the first one's texts: %s" % items)

    d = load(os.path.join(work, "pinyin_on.json"))
    check(d["screen"] == "Game630DetailSence", "静夜思 opens in the second collection's reader")
    poem = [r for r in rows if r[2] == "静夜思"]
    spelled = db.execute("SELECT d_pinyin FROM t_pinyin WHERE id = ?", (poem[0][5],)).fetchone()[0] \
        if poem else ""
    want = [s for s in re.split(r"[ #]", spelled) if s and s != "||"]
    check(len(want) == 20 and syllables(d) == want,
          "grades 1-3 from the shelf: a syllable over each of the 20 characters: %s" % syllables(d))
    d = load(os.path.join(work, "pinyin_off.json"))
    check(syllables(d) == [], "the toggle takes them away: %s" % syllables(d))
    check(d["settings"].get("reader_pinyin_young") == 0, "the choice is stored")
    d = load(os.path.join(work, "pinyin_again.json"))
    check(syllables(d) == want, "and puts them back over every character")
    d = load(os.path.join(work, "back.json"))
    check(d["screen"] == "ShelfSence", "back returns to the shelf")
    second = [row_title(r[2], r[3]) for r in rows if r[0] == 2]
    check(listed(d)[0] == second[:len(listed(d)[0])] and listed(d)[0],
          "at the volume it left, 一年级下: %s" % listed(d)[0])


def open_from_shelf(work, data, volume, title, name):
    """Opens `title` of `volume` from the shelf, the text list dragged on until it
    shows it, and dumps the reader's four pages; False when it never shows."""
    seed_volume(data, volume)
    for drags in range(4):
        body = "wait 3\ntapnode menu_shelf.png\nwait 1.5\n"
        body += "down 65 20\nmove 65 40\nmove 65 60\nmove 65 80\nup 65 80\nwait 1\n" * drags
        body += "dump %s_shelf.json\n" % name
        run(work, data, name + "_probe", body)
        if title in listed(load(os.path.join(work, "%s_shelf.json" % name)))[0]:
            break
    else:
        return False
    body += "tapnode %s\nwait 1.5\n" % title
    # The first page shows as the reader opens; the others by their tabs.
    body += "dump %s_page1.json\n" % name
    for n, tab in enumerate(TABS[1:], 2):
        body += "tapnode %s\nwait 0.2\ndump %s_page%d.json\n" % (tab, name, n)
    run(work, data, name, body)
    return True


def texts_with_pages(work, data, rows):
    for title, author in (("风", "李峤"), ("陋室铭", "刘禹锡")):
        found = [r for r in rows if r[2] == title and r[3] == author]
        if not found:
            print("%s (%s) is not on the shelf yet" % (title, author))
            continue
        volume, _, _, _, collection, pid = found[0]
        check(collection == "ancient", "%s opens in the second collection" % title)
        if not open_from_shelf(work, data, volume, row_title(title, author), "t%d" % pid):
            check(False, "%s shows on its volume's list" % title)
            continue
        pages = [load(os.path.join(work, "t%d_page%d.json" % (pid, n))) for n in range(1, 5)]
        check(all(p["screen"] == "Game630DetailSence" for p in pages), "%s: the reader" % title)
        bodies = []
        for p in pages:
            long = [n["text"] for n in p["nodes"] if n["type"] == "Label" and
                    (n["text"] or "").startswith("\n") and len(n["text"].strip()) > 10]
            # The page's label comes after the poem's, which with its pinyin also begins with a break.
            bodies.append(long[-1] if long else "")
        check(all(bodies) and len(set(bodies)) == 4, "%s: four pages, none empty" % title)
        plays = [e["file"] for e in pages[0]["audio"] if e["channel"] == "clip" and e["op"] == "play"]
        clip = plays[-1] if plays else ""
        check(clip.startswith("gushici/") and os.path.getsize(os.path.join(resources, clip)) > 1000,
              "%s: its clip plays: %s" % (title, clip))


def practised(work, data, rows):
    """风, which the quiz lacks, is a quiz poem after the quiz's own 40, offered on its row."""
    s = resource_strings(resources)
    feng = [r for r in rows if r[2] == "风" and r[3] == "李峤"]
    if not feng:
        return
    seed_volume(data, feng[0][0])
    run(work, data, "feng_shelf", "wait 3\ntapnode menu_shelf.png\nwait 1.5\ndump feng_shelf.json\n")
    d = load(os.path.join(work, "feng_shelf.json"))
    w, h = d["window"]
    row = [n for n in d["nodes"] if n["type"] == "Label" and n["text"] == row_title("风", "李峤")]
    offers = [n for n in d["nodes"] if n["type"] == "Button" and n["picture"] == "shelf_btn_practise.png"
              and n["onscreen"] and row and abs(n["y"] - row[0]["y"]) < 30]
    check(len(offers) == 1, "风's row offers 练习")
    if not offers:
        return
    x, y = offers[0]["x"] / w * 100, offers[0]["y"] / h * 100
    run(work, data, "feng_quiz", "wait 3\ntapnode menu_shelf.png\nwait 1.5\ntap %.3f %.3f\nwait 1.5\n"
        "dump feng_quiz.json\nkey 6\nwait 1.5\ndump feng_back.json\n" % (x, y))
    d = load(os.path.join(work, "feng_quiz.json"))
    number = d["settings"].get("itemId_game401", 0)
    check(d["screen"] == "GameSence401" and number > 40 and
          "".join(s.get("game401_ti_%d_%d" % (number, j), "") for j in range(1, 3)) == "风",
          "练习 opens 风 as a quiz poem after the quiz's own: %s %s" % (d["screen"], number))
    check(load(os.path.join(work, "feng_back.json"))["screen"] == "ShelfSence", "back from the quiz: the shelf")


def learned_in_quiz(work, data, rows):
    """Quiz poem 3 (登鹳雀楼) solved; its shelf text, the second collection's copy, carries the mark."""
    s = resource_strings(resources)
    probe = os.path.join(work, "probe")
    os.mkdir(probe)
    opening = open(os.path.join(scripts, "quiz_open.script"), encoding="utf-8").read()
    run(work, probe, "quiz_probe", opening)
    quiz = load(os.path.join(work, "quiz.json"))
    grid, chars, want = cells(quiz), loose(quiz), answers(s, POEM)
    moves, used = [], set()
    for k, ch in enumerate(want):
        i = next(i for i, c in enumerate(chars) if c[0] == ch and i not in used)
        used.add(i)
        moves += drag(quiz, chars[i][1:], grid[k])
    run(work, data, "solve", opening + "\n" + "\n".join(moves) + "\nwait 2\n")
    stork = [r for r in rows if r[2] == "登鹳雀楼"]
    check(stork, "登鹳雀楼 is on the shelf")
    if not stork:
        return
    seed_volume(data, stork[0][0])
    run(work, data, "marked", "wait 3\ntapnode menu_shelf.png\nwait 1.5\ndump marked.json\n")
    d = load(os.path.join(work, "marked.json"))
    marks = [n for n in d["nodes"] if n["picture"] == "mark_done.png" and n["onscreen"]]
    rows_shown = [n for n in d["nodes"] if n["type"] == "Button" and n["picture"] == "shelf_listitem.png"]
    marked = []
    for r in rows_shown:
        x0, y0, x1, y1 = r["box"]
        if any(x0 <= m["x"] <= x1 and y0 <= m["y"] <= y1 for m in marks):
            marked += [n["text"] for n in d["nodes"] if n["type"] == "Label" and " · " in (n["text"] or "")
                       and x0 <= n["x"] <= x1 and y0 <= n["y"] <= y1]
    check(marked == ["登鹳雀楼 · 王之涣"], "only the text learned in the quiz is marked: %s" % marked)
    total = len([r for r in rows if r[0] == stork[0][0]])
    check("已学 1 / %d" % total in [n["text"] for n in d["nodes"]], "its volume counts it")


def main():
    s = resource_strings(resources)
    if not s or "game401_c_40_num" not in s or not os.path.exists(os.path.join(resources, "gushici.db")):
        return skipped()
    rows, db = shelf_rows()
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.mkdir(data)
        first_run(work, data, rows, db)
        texts_with_pages(work, data, rows)
        practised(work, data, rows)
        fresh = os.path.join(work, "fresh")
        os.mkdir(fresh)
        learned_in_quiz(work, fresh, rows)
    return check.report()


if __name__ == "__main__":
    sys.exit(main())
