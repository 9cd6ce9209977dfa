#!/usr/bin/python3
"""Checks the textbook list against a built resource folder: every entry opens one
text, a second-collection text has its four pages and a recitation clip with line
timings. Prints the entries per volume and where they open.

Usage: check_shelf.py RESOURCE_DIR [--list PATH]"""
import argparse
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import ContentError  # noqa: E402
import clips  # noqa: E402
import textbook_list  # noqa: E402


def collections(res):
    with sqlite3.connect(os.path.join(res, "gushici.db")) as db:
        gushici = db.execute("SELECT s.id, s.d_title, COALESCE(a.d_name, ''), s.d_dynasty, s.d_filename, "
                             "s.d_yiwen, s.d_zhushi, s.d_shangxi, COALESCE(a.d_jianjie, '') FROM t_shici s "
                             "LEFT JOIN t_author a ON s.fk_author_id = a.id").fetchall()
    with sqlite3.connect(os.path.join(res, "velmora_v3.db")) as db:
        anthology = db.execute("SELECT D_ID, D_TITLE, D_AUTHOR, D_KIND FROM t_shi").fetchall()
    return gushici, anthology


def timed_clips(res):
    out = set()
    path = os.path.join(res, clips.LINES_FILE)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            out = {line.split("\t", 1)[0] for line in f if not line.startswith("#")}
    return out


def problems_of(row, res, timed):
    """What a second-collection text lacks for the shelf."""
    _, title, author, _, filename, yiwen, zhushi, shangxi, jianjie = row
    out = [f"empty [{name}]" for name, body in (("yiwen", yiwen), ("zhushi", zhushi), ("shangxi", shangxi))
           if not body.strip()]
    if author and not jianjie.strip():
        out.append(f"no author page for {author}")
    clip = f"gushici/{filename}.mp3"
    if not os.path.exists(os.path.join(res, clip)):
        out.append(f"no clip {clip}")
    elif clip not in timed:
        out.append(f"no line timings for {clip} in {clips.LINES_FILE}")
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("resources")
    ap.add_argument("--list", default=textbook_list.LIST)
    args = ap.parse_args(argv)
    try:
        volumes = textbook_list.parse(args.list)
        gushici, anthology = collections(args.resources)
        where = textbook_list.resolve(volumes, [r[:4] for r in gushici], anthology, args.list)
    except ContentError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    rows = {r[0]: r for r in gushici}
    timed = timed_clips(args.resources)
    bad = 0
    for name, entries in volumes:
        counts = {"gushici": 0, "anthology": 0}
        for e in entries:
            kind, ident = where[e.line]
            counts[kind] += 1
            if kind == "gushici":
                for p in problems_of(rows[ident], args.resources, timed):
                    print(f"{os.path.relpath(args.list)}:{e.line}: {e.title}: {p}", file=sys.stderr)
                    bad += 1
        print(f"{name}: {len(entries)} texts ({counts['gushici']} in the second collection, "
              f"{counts['anthology']} in the anthology)")
    total = sum(len(e) for _, e in volumes)
    print(f"{total} texts in {len(volumes)} volumes")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
