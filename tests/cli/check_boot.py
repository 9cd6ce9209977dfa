#!/usr/bin/env python3
"""Boots the real binary headless twice through the script driver and checks
the hand-over from loading to the menu and the one-time database copy."""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

velmora, resources = sys.argv[1], sys.argv[2]


def run(data, script_text, out):
    script = os.path.join(out, "boot.script")
    with open(script, "w") as f:
        f.write(script_text)
    proc = subprocess.run([velmora, "--headless", "--resources", resources, "--data", data,
                           "--script", script, "--clock", "1767225600"],
                          capture_output=True, text=True, timeout=120)
    if proc.returncode != 0:
        sys.exit("velmora exited %d: %s" % (proc.returncode, proc.stderr.strip()))
    return proc.stderr


def load(path):
    with open(path) as f:
        return json.load(f)


with tempfile.TemporaryDirectory() as work:
    data = os.path.join(work, "data")
    os.makedirs(data)
    first = os.path.join(work, "first.json")
    later = os.path.join(work, "later.json")
    run(data, "# boot\ndump %s\nwait 0.5\ndump %s\n" % (first, later), work)
    a, b = load(first), load(later)
    assert a["screen"] == "LoadingSence", a["screen"]
    assert b["screen"] == "MenuSence", b["screen"]
    labels = [n["text"] for n in a["nodes"] if n["type"] == "Label"]
    assert "1%" in labels, labels
    for name in ("velmora_v3.db", "gushici.db"):
        assert os.path.isfile(os.path.join(data, name)), name + " was not copied"
    # The second start must leave an existing readable database alone, whatever it holds.
    marker = os.path.join(data, "gushici.db")
    with sqlite3.connect(marker) as db:
        db.execute("CREATE TABLE mine (x)")
    db.close()
    err = run(data, "wait 0.5\ndump %s\n" % later, work)
    with sqlite3.connect(marker) as db:
        assert db.execute("SELECT count(*) FROM sqlite_master WHERE name = 'mine'").fetchone()[0] == 1, \
            "the database was copied again"
    db.close()
    assert err == "", err
    assert load(later)["screen"] == "MenuSence"
    # One the screens cannot read is copied again, and one line says so.
    with open(marker, "wb") as f:
        f.write(b"kept")
    err = run(data, "wait 0.5\n", work)
    with open(marker, "rb") as f:
        assert f.read(16) == b"SQLite format 3\0", "the damaged database stayed"
    assert err.count("\n") == 1 and "gushici.db" in err and "damaged" in err, err
print("boot checks passed")
