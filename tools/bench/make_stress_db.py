#!/usr/bin/env python3
"""Builds a large anthology database for the search benchmark.

Reads the Tang poems of the npm package chinese-poetry (tools/node_modules)
and writes them in the schema of velmora_v3.db, numbered from 1, each with a
verse kind guessed from its line shape.

usage: make_stress_db.py OUT.db [--poems N] [--source DIR] [--no-index]
"""
import argparse
import glob
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "resources"))
import anthology  # noqa: E402  (the real database's schema)
from common import write_sqlite  # noqa: E402
import reader_pinyin  # noqa: E402
DEFAULT_SOURCE = os.path.join(HERE, "..", "node_modules", "chinese-poetry", "dist", "quantangshi")
BREAK = "\\r\\n"  # how the anthology stores a line break
KINDS = ["五言绝句", "七言绝句", "五言律诗", "七言律诗", "五言古诗", "七言古诗", "杂言"]
CLAUSE = re.compile(r"[，。！？；：、]")


def kind_of(lines):
    clauses = [c for line in lines for c in CLAUSE.split(line) if c]
    lengths = {len(c) for c in clauses}
    if len(lengths) != 1 or lengths.pop() not in (5, 7):
        return 7
    seven = len(clauses[0]) == 7
    if len(clauses) == 4:
        return 2 if seven else 1
    if len(clauses) == 8:
        return 4 if seven else 3
    return 6 if seven else 5


def tang_poems(source):
    files = sorted(glob.glob(os.path.join(source, "poet.tang.*.json")),
                   key=lambda p: int(p.split(".")[-2]))
    if not files:
        sys.exit("no poet.tang.*.json under %s (run npm install in tools/)" % source)
    for path in files:
        with open(path, encoding="utf-8") as f:
            for poem in json.load(f):
                lines = [l for l in poem.get("paragraphs", []) if l]
                if lines and poem.get("title") and poem.get("author"):
                    yield poem["title"], poem["author"], lines


def stress_rows(source, count):
    """The first `count` Tang poems as t_shi rows, numbered from 1."""
    rows = []
    for title, author, lines in tang_poems(source):
        kind = kind_of(lines)
        rows.append((len(rows) + 1, title, author, KINDS[kind - 1], kind, BREAK.join(lines),
                     "作者：" + author))
        if len(rows) == count:
            break
    if len(rows) < count:
        sys.exit("only %d poems found, %d asked" % (len(rows), count))
    return rows


def write_stress_db(out, rows, index=True):
    def fill(db):
        db.executemany("INSERT INTO t_kind VALUES (?, ?)", list(enumerate(KINDS, 1)))
        db.executemany("INSERT INTO t_shi VALUES (?, ?, ?, ?, ?, ?, ?)", rows)
        if index:
            anthology.write_index(db)
        # The readers' pinyin table the app expects of the database; none spelled here.
        reader_pinyin.write(db, [])

    write_sqlite(os.path.abspath(out), anthology.SCHEMA, fill)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--poems", type=int, default=50000)
    ap.add_argument("--source", default=DEFAULT_SOURCE)
    ap.add_argument("--no-index", action="store_true",
                    help="leave out the search index (the plain query then does all the work)")
    args = ap.parse_args()
    rows = stress_rows(args.source, args.poems)
    write_stress_db(args.out, rows, index=not args.no_index)
    print("%s: %d poems" % (args.out, len(rows)))


if __name__ == "__main__":
    main()
