#!/usr/bin/env python3
"""Runs the library scripts through the real binary and checks the dumps
against "velmora_library.db": the gate's sixth card opens the library with
every text listed, "床前明月光" finds 静夜思 first, author 陆游 lists all of
his texts with a famous one first, and a 宋词 of the corpus opens in the
library's reader under its 词牌, with the 繁 / 简 switch.

usage: check_library.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when RESOURCES holds no library.
"""
import os
import sqlite3
import sys
import tempfile

from driver_run import Checks, load as read, run_script, script_args, script_runner, skipped, texts

velmora, resources, scripts = script_args()
DB = os.path.join(resources, "velmora_library.db")
ITEM = "library_listitembg.png"
check = Checks()
run, _ = script_runner(velmora, resources, scripts)


def load(work, name):
    return read(os.path.join(work, name))


def query(sql, *params):
    db = sqlite3.connect("file:%s?mode=ro" % DB, uri=True)
    rows = db.execute(sql, params).fetchall()
    db.close()
    return rows


def items(dump):
    lists = [n for n in dump["nodes"] if n["type"] == "ListView"]
    return lists[0]["items"] if lists else None


def first_row(dump):
    """The label of the list's row 0, or None when the list made none."""
    row = None
    for n in dump["nodes"]:
        if n.get("index") is not None:
            row = n["index"]
        if n["type"] == "Label" and row == 0 and n["text"] and " · " in n["text"]:
            return n["text"]
    return None


def row_line(title, author, body, verse=""):
    lines = body.split("\n")
    line = next((l for l in lines if verse and verse in l), lines[0])
    if verse and verse in line:
        line = line.replace(verse, "「%s」" % verse, 1)  # the find marked
    row = "%s · %s · %s" % (title, author, line)
    return row if len(row) <= 26 else row[:26] + "…"  # a row holds 26 characters


def main():
    if not os.path.exists(DB):
        return skipped()
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        run("library.script", work, data)
        every = load(work, "library_all.json")
        check(every["screen"] == "LibrarySence", "the sixth card opens %s" % every["screen"])
        total = query("SELECT count(*) FROM t_text")[0][0]
        check(items(every) == total, "every text listed: %s of %d" % (items(every), total))

        verse = load(work, "library_verse.json")
        found = query("SELECT title, author, body FROM t_text WHERE body LIKE '%床前明月光%'"
                      " ORDER BY id")
        check(found and found[0][:2] == ("静夜思", "李白"), "静夜思 is the first text: %r" % found[:1])
        check(items(verse) == len(found), "床前明月光: %s rows, %d texts" % (items(verse), len(found)))
        check(first_row(verse) == row_line(*found[0], "床前明月光"),
              "the first row shows the matching line: %r" % first_row(verse))

        author = load(work, "library_author.json")
        his = query("SELECT title, author, body, fame FROM t_text WHERE author LIKE '%陆游%'"
                    " ORDER BY id")
        print("陆游: %d texts" % len(his))
        check(len(his) >= 100, "陆游 has many texts: %d" % len(his))
        check(items(author) == len(his), "陆游: %s rows, %d texts" % (items(author), len(his)))
        check(his and his[0][3] >= max(f for *_, f in his), "the first of 陆游's is the most famous")
        check(first_row(author) == row_line(*his[0][:3]), "陆游's first row: %r" % first_row(author))

        check_ci_reader(work, data)
    return check.report()


def check_ci_reader(work, data):
    """A 宋词 only the corpus holds, found by author, title and form, opens in
    the library's reader with its 词牌 as title; 繁 shows the traditional text."""
    rows = query("SELECT t.id, t.title, t.author, t.body, t.body_t, t.form FROM t_text t"
                 " JOIN t_form f ON f.num = t.form WHERE f.name = '词' AND t.curated = ''"
                 " AND t.collections LIKE '%宋词%' AND t.subtitle = '' AND t.author <> '无名氏' AND length(t.title) >= 2"
                 " ORDER BY t.id LIMIT 1")
    check(rows, "the library holds a 宋词")
    if not rows:
        return
    tid, title, author, body, body_t, form = rows[0]
    print("宋词: %s · %s" % (title, author))
    lead = query("SELECT id FROM t_text WHERE author LIKE ? AND (title || ' ' || subtitle) LIKE ?"
                 " AND form = ? ORDER BY id LIMIT 1", "%" + author + "%", "%" + title + "%", form)
    check(lead and lead[0][0] == tid, "the 宋词 is the first of its search")
    script = os.path.join(work, "ci.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write("wait 3\ntapnode btn_start1.png\nwait 1.5\n")
        # The stored criteria: back in the library from the gate's stored card.
        f.write("down 90 45\nmove 10 45\nup 10 45\nwait 1\n" * 3)
        f.write("tapnode gatebg_6.png\nwait 1.5\n")
        f.write("focus 1\nerase 10\ntype %s\nfocus 2\ntype %s\n" % (author, title))
        f.write("tap 50 67\nwait 0.1\n" * form)  # the form choice, one name a tap
        f.write("tapnode library_search_btn.png\nwait 0.5\ndump ci_list.json\n")
        f.write("tapnode %s\nwait 1.5\ndump ci_reader.json\n" % row_line(title, author, body))
        f.write("tap 85 94\nwait 0.1\ndump ci_traditional.json\n")
    run_script(velmora, resources, data, script, work)
    listed = load(work, "ci_list.json")
    check(first_row(listed) == row_line(title, author, body), "the 宋词 row: %r" % first_row(listed))
    reader = load(work, "ci_reader.json")
    check(reader["screen"] == "LibraryReaderSence", "a corpus text opens %s" % reader["screen"])
    shown = texts(reader)
    check(title in shown, "the reader's title is the 词牌 %s: %r" % (title, shown[:4]))
    check(body in shown, "the reader shows the simplified text")
    traditional = texts(load(work, "ci_traditional.json"))
    check(body_t in traditional and body not in traditional or body == body_t,
          "繁 shows the traditional text")


if __name__ == "__main__":
    sys.exit(main())
