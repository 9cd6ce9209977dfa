#!/usr/bin/env python3
"""The learner's record on a data folder that cannot be written: a full 4 MB
tmpfs (or, where none can be mounted, a read-only folder). The review screen
still lists the record's 8 favourites, stderr says once that progress is not
kept, and the record is neither changed nor set aside.

usage: check_full_disk.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when neither a tmpfs can be mounted nor a folder made
read-only (root, who writes read-only folders, without the right to mount).
"""
import os
import shutil
import subprocess
import sys
import tempfile

from driver_run import SKIP, Checks, load, script_args
from record_folder import (FAVOURITES, digest, favourites_list, fill_up, make_record, mount_tmpfs,
                           review_favourites)
import record_folder

velmora, resources, scripts = script_args()
check = Checks()


REVIEW = "wait 3\ntapnode menu_review.png\nwait 1.5\n"


def favourite_titles(dump):
    """The texts shown in the review's favourites list, top first."""
    found = favourites_list(dump)
    if not found:
        return []
    x0, y0, x1, y1 = found["box"]
    labels = [n for n in dump["nodes"] if n["type"] == "Label" and n["text"] and n["onscreen"]
              and x0 <= n["x"] <= x1 and y0 <= n["y"] <= y1]
    return list(dict.fromkeys(l["text"] for l in sorted(labels, key=lambda l: -l["y"])))


def run(data, work, text):
    return record_folder.run(velmora, resources, data, work, text)


work = tempfile.mkdtemp(prefix="velmora-full-")
mounted = None
try:
    source = os.path.join(work, "source")
    os.makedirs(source)
    make_record(velmora, resources, source, work)
    data = os.path.join(work, "data")
    os.makedirs(data)
    if mount_tmpfs(data):
        mounted = data
        kind = "a full tmpfs"
        shutil.copytree(source, data, dirs_exist_ok=True)
        fill_up(data)
    elif os.geteuid() != 0:
        kind = "a read-only folder"
        shutil.copytree(source, data, dirs_exist_ok=True)
        os.chmod(data, 0o555)
    else:
        print("no tmpfs can be mounted and root writes read-only folders: skipped")
        sys.exit(SKIP)
    before = digest(os.path.join(data, "progress.db"))

    proc = run(data, work, REVIEW + "dump review.json\n")
    check(proc.returncode == 0, "%s: velmora exited %d: %s" % (kind, proc.returncode,
                                                                      proc.stderr.strip()))
    d = load(os.path.join(work, "review.json"))
    check(d["screen"] == "ReviewSence", "%s: the review screen opens (%s)" % (kind, d["screen"]))
    check(review_favourites(d) == len(FAVOURITES),
          "%s: the 8 favourites are listed (%s)" % (kind, review_favourites(d)))
    check(any(n["type"] == "Label" and n["text"] == "收藏 8 首" for n in d["nodes"]),
                 "%s: the count line says 8 favourites" % kind)
    said = [l for l in proc.stderr.splitlines() if "progress is not being kept" in l]
    check(len(said) == 1, "%s: stderr says once that progress is not kept: %r"
                 % (kind, proc.stderr))
    check(not any("set aside" in l for l in proc.stderr.splitlines()),
                 "%s: nothing is set aside: %r" % (kind, proc.stderr))
    check(digest(os.path.join(data, "progress.db")) == before, "%s: the record is unchanged" % kind)
    check(not any(f.startswith("progress.db.corrupt") for f in os.listdir(data)),
                 "%s: no .corrupt file" % kind)
    # A favourite taken off in its reader (the first row that opens one, not a
    # quiz): the change cannot be stored, the button stays on, and the one line
    # is all that is said.
    reader = None
    for title in favourite_titles(d):
        proc = run(data, work, REVIEW + "tapnode %s\nwait 1.5\ntapnode btn_favourite_on.png\n"
                   "wait 0.5\ndump reader.json\n" % title)
        if proc.returncode == 0:
            reader = load(os.path.join(work, "reader.json"))
            break
    check(reader is not None, "%s: no favourite row opens a reader with its heart on" % kind)
    if reader:
        check(any(n["picture"] == "btn_favourite_on.png" and n["onscreen"] for n in reader["nodes"]),
              "%s: the favourite stays on in %s" % (kind, reader["screen"]))
        check(len([l for l in proc.stderr.splitlines() if "learning record" in l]) == 1,
              "%s: a change that cannot be stored says nothing more: %r" % (kind, proc.stderr))
    print("%s: %s" % (kind, said[0] if said else "(nothing said)"))
finally:
    if mounted:
        subprocess.run(["umount", mounted])
    else:
        data = os.path.join(work, "data")
        if os.path.isdir(data):
            os.chmod(data, 0o755)
    shutil.rmtree(work, ignore_errors=True)
sys.exit(check.report())
