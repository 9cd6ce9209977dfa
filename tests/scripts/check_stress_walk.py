#!/usr/bin/env python3
"""Walks gate -> anthology search -> reader on a large collection: the stress
database (tools/bench/make_stress_db.py) built in a temporary folder and put
in place of velmora_v3.db in a copy of RESOURCES. The search lists every poem
("items" of its list) while the dump holds only the rows in view and a few
more, each showing the poem of its index; the first result opens the reader.

usage: check_stress_walk.py VELMORA RESOURCES SCRIPTS_DIR [--poems N]
"""
import argparse
import os
import sqlite3
import sys
import tempfile

from driver_run import Checks, load, made_rows, run_script, shorten

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "bench"))
import make_stress_db  # noqa: E402

MAX_NODES = 2000


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("velmora")
    ap.add_argument("resources")
    ap.add_argument("scripts")
    ap.add_argument("--poems", type=int, default=57000)
    args = ap.parse_args()
    check = Checks()
    with tempfile.TemporaryDirectory() as work:
        resources = os.path.join(work, "resources")
        os.mkdir(resources)
        for name in os.listdir(args.resources):
            if name != "velmora_v3.db":
                os.symlink(os.path.join(os.path.abspath(args.resources), name),
                           os.path.join(resources, name))
        db = os.path.join(resources, "velmora_v3.db")
        make_stress_db.write_stress_db(db, make_stress_db.stress_rows(
            make_stress_db.DEFAULT_SOURCE, args.poems))
        con = sqlite3.connect(db)
        titles = [t for (t,) in con.execute("SELECT D_TITLE FROM t_shi ORDER BY D_ID")]
        con.close()
        data = os.path.join(work, "data")
        os.mkdir(data)
        run_script(args.velmora, resources, data,
                   os.path.join(args.scripts, "stress_walk.script"), work)

        d = load(os.path.join(work, "search.json"))
        nodes = d["nodes"]
        check(d["screen"] == "Game120SearchSence", "the gate's module 1 is the search")
        check(len(nodes) < MAX_NODES, "%d nodes, fewer than %d" % (len(nodes), MAX_NODES))
        lists = [n for n in nodes if n["type"] == "ListView" and n["visible"]]
        check(len(lists) == 1 and lists[0]["items"] == args.poems,
              "the result list holds %d items: %s" % (args.poems, [n["items"] for n in lists]))
        check("共 %d 首" % args.poems in [n["text"] for n in nodes], "the count line")
        shown = made_rows(d, "game120_search_list_itembg.png")
        check(0 in shown and len(shown) < 100, "the first rows are made, not all: %d" % len(shown))
        check(all(shorten(titles[i]) == t for i, t in shown.items()),
              "each made row shows the poem of its index")

        d = load(os.path.join(work, "reader.json"))
        check(d["screen"] == "Game120DetailSence", "the first result opens the reader")
        check(d["settings"].get("game120_user_selectitem") == 1, "position 1 stored")
        check(any(titles[0] in (n["text"] or "") for n in d["nodes"] if n["type"] == "Label"),
              "the reader shows the first poem's title")
    return check.report()


if __name__ == "__main__":
    sys.exit(main())
