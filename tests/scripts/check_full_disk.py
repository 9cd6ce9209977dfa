#!/usr/bin/env python3
"""The learner's record on a data folder that cannot be written: a full 4 MB
tmpfs (or, where none can be mounted, a read-only folder). The review screen
still lists the record's 8 favourites, stderr says once that progress is not
kept, and the record is neither changed nor set aside.

usage: check_full_disk.py VELMORA RESOURCES SCRIPTS_DIR
Exits 77 (skipped) when neither a tmpfs can be mounted nor a folder made
read-only (root, who writes read-only folders, without the right to mount).
"""
import hashlib
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

from driver_run import CLOCK, SKIP, Checks, load, script_args

velmora, resources, scripts = script_args()
check = Checks()
FAVOURITES = [("anthology", n) for n in range(1, 5)] + [("ancient", n) for n in range(1, 5)]


def run(data, work, text):
    path = os.path.join(work, "run.script")
    with open(path, "w") as f:
        f.write(text)
    return subprocess.run([velmora, "--headless", "--resources", resources, "--data", data,
                           "--script", path, "--clock", CLOCK],
                          cwd=work, capture_output=True, text=True, timeout=300)


def make_record(data, work):
    """Consent given and a record made by the app itself, then 8 favourites and
    5 events put into it as the app stores them."""
    proc = run(data, work, "wait 3\ntapnode yszc_btn_ok.png\nwait 1\n"
                           "tapnode menu_review.png\nwait 1.5\nkey 6\nwait 1.5\n")
    if proc.returncode != 0:
        sys.exit("setting up: velmora exited %d: %s" % (proc.returncode, proc.stderr.strip()))
    db = sqlite3.connect(os.path.join(data, "progress.db"))
    for place, n in FAVOURITES:
        db.execute("INSERT OR REPLACE INTO poems(key, favourite) VALUES(?, 1)", ("%s:%d" % (place, n),))
    for day in range(5):
        db.execute("INSERT INTO events(poem, place, kind, detail, day) VALUES('anthology:1', "
                   "'anthology', 0, 0, ?)", (20454 + day,))
    db.commit()
    db.close()


def first_title(resources):
    """The title the review lists first among the favourites: anthology poem 1's."""
    db = sqlite3.connect(os.path.join(resources, "velmora_v3.db"))
    title = db.execute("SELECT D_TITLE FROM t_shi WHERE D_ID = 1").fetchone()[0]
    db.close()
    return title


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def fill_up(folder):
    """Writes a filler file until the file system takes no more."""
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        for block in (65536, 512, 1):
            try:
                while os.write(fd, b"\0" * block) > 0:
                    pass
            except OSError:
                pass
    finally:
        os.close(fd)


def mount_full_tmpfs(where):
    if os.geteuid() != 0:
        return False
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", where],
                      capture_output=True).returncode != 0:
        return False
    return True


work = tempfile.mkdtemp(prefix="velmora-full-")
mounted = None
try:
    source = os.path.join(work, "source")
    os.makedirs(source)
    make_record(source, work)
    data = os.path.join(work, "data")
    os.makedirs(data)
    if mount_full_tmpfs(data):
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

    # Then a favourite taken off in its reader: the change cannot be stored, the
    # button stays on, and nothing more is said.
    proc = run(data, work, "wait 3\ntapnode menu_review.png\nwait 1.5\ndump review.json\n"
                           "tapnode %s\nwait 1.5\ntapnode btn_favourite_on.png\nwait 0.5\n"
                           "dump reader.json\n" % first_title(resources))
    check(proc.returncode == 0, "%s: velmora exited %d: %s" % (kind, proc.returncode,
                                                                      proc.stderr.strip()))
    d = load(os.path.join(work, "review.json"))
    check(d["screen"] == "ReviewSence", "%s: the review screen opens (%s)" % (kind, d["screen"]))
    lists = [n for n in d["nodes"] if n["type"] == "ListView"]
    check(len(lists) == 4 and lists[2]["items"] == len(FAVOURITES),
                 "%s: the 8 favourites are listed (%s)" % (kind, [l["items"] for l in lists]))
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
    reader = load(os.path.join(work, "reader.json"))
    check(any(n["picture"] == "btn_favourite_on.png" and n["onscreen"] for n in reader["nodes"]),
          "%s: the favourite stays on in %s" % (kind, reader["screen"]))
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
