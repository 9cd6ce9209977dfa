#!/usr/bin/env python3
"""The database the search index is tested on: the first Tang poems of the
stress database, with texts mixed into some of them that the index must read
as LIKE does (ASCII letters in both cases, the LIKE wildcards, quotes, a
backslash, characters outside the Basic Multilingual Plane), and its index.

usage: make_search_db.py OUT_DIR [--poems N]
Writes OUT_DIR/velmora_v3.db.
"""
import argparse
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "bench"))
import make_stress_db  # noqa: E402

MIXED = ["Li Bai", "li bai", "LI", "Du Fu", "100%", "5_7", "it's", '"q"', "a\\\\b", "𠀀", "𪚥",
         "𠀀𠀁", "Ab", "aB", "%", "_", "''", "ǅ", "é"]


def mixed(text, rnd):
    at = rnd.randrange(len(text) + 1)
    return text[:at] + rnd.choice(MIXED) + text[at:]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out_dir")
    ap.add_argument("--poems", type=int, default=3000)
    args = ap.parse_args()
    rnd = random.Random(14)
    rows = []
    for row in make_stress_db.stress_rows(make_stress_db.DEFAULT_SOURCE, args.poems):
        pid, title, author, kind, kind_id, verse, intro = row
        if rnd.random() < 0.05:
            author = mixed(author, rnd)
        if rnd.random() < 0.05:
            title = mixed(title, rnd)
        if rnd.random() < 0.05:
            verse = mixed(verse, rnd)
        rows.append((pid, title, author, kind, kind_id, verse, intro))
    os.makedirs(args.out_dir, exist_ok=True)
    make_stress_db.write_stress_db(os.path.join(args.out_dir, "velmora_v3.db"), rows)


if __name__ == "__main__":
    main()
