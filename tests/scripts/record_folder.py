"""A data folder holding a learner's record of 8 favourites and 5 events, made
by the app itself and filled as it stores them; and running the app on one."""
import hashlib
import os
import sqlite3
import subprocess
import sys

from driver_run import CLOCK

FAVOURITES = [("anthology", n) for n in range(1, 5)] + [("ancient", n) for n in range(1, 5)]
EVENTS = 5


def run(velmora, resources, data, work, text, user=None):
    """Runs the script `text` headless in `work` (as `user`, when given)."""
    path = os.path.join(work, "run.script")
    with open(path, "w") as f:
        f.write(text)
    prefix = ["runuser", "-u", user, "--"] if user else []
    return subprocess.run(prefix + [velmora, "--headless", "--resources", resources, "--data", data,
                                    "--script", path, "--clock", CLOCK],
                          cwd=work, capture_output=True, text=True, timeout=300)


def make_record(velmora, resources, data, work):
    """Consent given, the record made by the app, the favourites and events put in;
    a second start sees it holds progress (and remembers that it did)."""
    proc = run(velmora, resources, data, work, "wait 3\ntapnode yszc_btn_ok.png\nwait 1\n"
               "tapnode menu_review.png\nwait 1.5\nkey 6\nwait 1.5\n")
    if proc.returncode != 0:
        sys.exit("setting up: velmora exited %d: %s" % (proc.returncode, proc.stderr.strip()))
    db = sqlite3.connect(os.path.join(data, "progress.db"))
    for place, n in FAVOURITES:
        db.execute("INSERT OR REPLACE INTO poems(key, favourite) VALUES(?, 1)", ("%s:%d" % (place, n),))
    for day in range(EVENTS):
        db.execute("INSERT INTO events(poem, place, kind, detail, day) VALUES('anthology:1', "
                   "'anthology', 0, 0, ?)", (20454 + day,))
    db.commit()
    db.close()
    run(velmora, resources, data, work, "wait 3\n")


def first_title(resources):
    """The title the review lists first among the favourites: anthology poem 1's."""
    db = sqlite3.connect(os.path.join(resources, "velmora_v3.db"))
    title = db.execute("SELECT D_TITLE FROM t_shi WHERE D_ID = 1").fetchone()[0]
    db.close()
    return title


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def fill_up(folder, name="filler"):
    """Writes a filler file until the file system takes no more."""
    fd = os.open(os.path.join(folder, name), os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        for block in (65536, 512, 1):
            try:
                while os.write(fd, b"\0" * block) > 0:
                    pass
            except OSError:
                pass
    finally:
        os.close(fd)


def mount_tmpfs(where, size="4m"):
    """True when a tmpfs of `size` is mounted at `where` (root only)."""
    if os.geteuid() != 0:
        return False
    return subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", where],
                          capture_output=True).returncode == 0


def favourites_list(dump):
    """The review screen's favourites list: the first list below its count line ("收藏 N 首")."""
    line = next((n for n in dump["nodes"] if n["type"] == "Label" and (n["text"] or "").startswith("收藏 ")),
                None)
    if not line:
        return None
    below = [n for n in dump["nodes"] if n["type"] == "ListView" and n["box"][3] <= line["y"]]
    return max(below, key=lambda n: n["box"][3]) if below else None


def review_favourites(dump):
    """How many rows the review screen's favourites list holds."""
    found = favourites_list(dump)
    return found["items"] if found else None
