#!/usr/bin/env python3
"""Reproducers of the learner's record under faults (not part of ctest: it
mounts file systems, runs as another user and takes a few minutes).

1. 200 SIGKILLs at random moments while events are recorded into a record on a
   4 MB tmpfs that fills up after the first third of the kills and is freed
   again for the last: no event that was stored is lost, no readable record is
   set aside.
2. The app (the script driver on the review screen) on a record it cannot
   write or that is not what it should be: a full disk at start, a read-only
   folder, a read-only record, a lock held for 5 s, a zero-length record after
   progress was kept, another program's database: exactly one line each about
   the record, and the record kept.

usage: record_faults.py BUILD_DIR [RESOURCES]     (root; RESOURCES: the fixture)
Prints one line per figure and exits 1 when a reproducer fails.
"""
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "scripts"))
from driver_run import load  # noqa: E402
from record_folder import (FAVOURITES, digest, fill_up, make_record, mount_tmpfs,  # noqa: E402
                           review_favourites)
import record_folder  # noqa: E402

KILLS = 200
OTHER_USER = "nobody"

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
resources = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, "fixture"))
velmora = os.path.join(build, "src", "velmora")
writer = os.path.join(build, "tests", "record_writer")
failures = []


def expect(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what)


def record_lines(stderr):
    return [l for l in stderr.splitlines() if "learning record" in l]


def count(path):
    proc = subprocess.run([writer, path, "count"], capture_output=True, text=True, timeout=60)
    events = int(proc.stdout.split()[1]) if proc.stdout.startswith("events") else -1
    return events, proc.stderr


def kills_with_the_disk_filling(work):
    disk = os.path.join(work, "disk")
    os.makedirs(disk)
    if not mount_tmpfs(disk):
        print("kills: no tmpfs can be mounted here: skipped")
        return
    path = os.path.join(disk, "progress.db")
    rng = random.Random(32)
    stored = 0
    failed_writes = 0
    lost = 0
    set_aside = 0
    told = set()
    at_full = at_free = 0
    try:
        for kill in range(KILLS):
            if kill == KILLS // 3:
                fill_up(disk)
                at_full = stored
            if kill == 2 * KILLS // 3:
                os.remove(os.path.join(disk, "filler"))
                at_free = stored
            child = subprocess.Popen([writer, path, "record", str(stored)], stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
            seen = stored
            target = rng.randrange(1, 40)
            lines = 0
            deadline = time.monotonic() + 2
            for line in child.stdout:
                lines += 1
                word, n = line.split()
                if word == "ok":
                    seen = int(n)
                else:
                    failed_writes += 1
                if lines >= target or time.monotonic() > deadline:
                    break
            time.sleep(rng.random() * 0.01)  # mostly in the middle of the next event
            child.send_signal(signal.SIGKILL)
            rest, err = child.communicate()
            for line in rest.splitlines():
                word, n = line.split()
                if word == "ok":
                    seen = int(n)
                else:
                    failed_writes += 1
            told.update(record_lines(err))
            found, err = count(path)
            if found < seen:
                lost += seen - found
            if "set aside" in err or any(f.startswith("progress.db.corrupt") for f in os.listdir(disk)):
                set_aside += 1
            stored = max(found, seen)
    finally:
        subprocess.run(["umount", disk])
    print(f"kills: {KILLS} SIGKILLs, {stored} events stored ({at_full} before the disk filled up, "
          f"{at_free - at_full} while it was full, {stored - at_free} once it was freed), "
          f"{failed_writes} writes refused, {lost} stored events lost, {set_aside} records set aside")
    for line in sorted(told):
        print("  said:", line.split(": ", 1)[1][:140])
    expect(lost == 0, "kills: a stored event was lost")
    expect(set_aside == 0, "kills: a readable record was set aside")
    expect(failed_writes > 0, "kills: the disk never filled up")
    expect(stored > at_free, "kills: writing did not resume once the disk was freed")


def hold_lock(path, seconds, ready):
    db = sqlite3.connect(path, isolation_level=None, check_same_thread=False)
    db.execute("PRAGMA locking_mode=EXCLUSIVE")
    db.execute("BEGIN EXCLUSIVE")
    db.execute("INSERT INTO daily VALUES(99999, 'anthology:1')")
    ready.set()
    time.sleep(seconds)
    db.execute("ROLLBACK")
    db.close()


def one_line_cases(work):
    source = os.path.join(work, "source")
    os.makedirs(source)
    make_record(velmora, resources, source, work)
    shutil.chown(work, OTHER_USER)

    def fresh(name):
        data = os.path.join(work, name)
        shutil.copytree(source, data)
        for root, dirs, files in os.walk(data):
            for f in dirs + files:
                shutil.chown(os.path.join(root, f), OTHER_USER)
        shutil.chown(data, OTHER_USER)
        return data

    review = "wait 3\ntapnode menu_review.png\nwait 1.5\ndump review.json\n"
    cases = []

    def case(name, data, user=None, during=None, kept=None, favourites=len(FAVOURITES)):
        record = os.path.join(data, "progress.db")
        before = digest(record) if kept is None and os.path.getsize(record) else None
        holder = None
        if during:
            holder = during(record)
        dump = os.path.join(work, "review.json")
        if os.path.exists(dump):
            os.remove(dump)
        started = time.monotonic()
        proc = record_folder.run(velmora, resources, data, work, review, user=user)
        seconds = time.monotonic() - started
        if holder:
            holder.join()
        lines = record_lines(proc.stderr)
        shown = review_favourites(load(dump)) if os.path.exists(dump) else None
        whole = (digest(record) == before) if before else (kept() if kept else True)
        cases.append(name)
        print(f"{name}: {len(lines)} line(s), {shown} favourites shown, record kept: {whole}, "
              f"{seconds:.1f} s")
        for line in lines:
            print("  said:", line.split(": ", 1)[1][:160])
        expect(proc.returncode == 0, f"{name}: velmora exited {proc.returncode}: {proc.stderr.strip()}")
        expect(len(lines) == 1, f"{name}: {len(lines)} lines about the record")
        expect(whole, f"{name}: the record was not kept")
        # An empty record's review shows no favourites list at all.
        expect(shown == favourites or (favourites == 0 and shown is None),
               f"{name}: {shown} favourites shown")

    disk = os.path.join(work, "fullfs")
    os.makedirs(disk)
    if mount_tmpfs(disk):
        shutil.copytree(source, disk, dirs_exist_ok=True)
        fill_up(disk)
        try:
            case("full disk at start", disk)
        finally:
            subprocess.run(["umount", disk])
    else:
        print("full disk at start: no tmpfs can be mounted here: skipped")

    readonly_folder = fresh("ro-folder")
    os.chmod(readonly_folder, 0o555)
    case("read-only folder", readonly_folder, user=OTHER_USER)
    os.chmod(readonly_folder, 0o755)

    readonly_record = fresh("ro-record")
    os.chmod(os.path.join(readonly_record, "progress.db"), 0o444)
    case("read-only record", readonly_record, user=OTHER_USER)

    def locker(record):
        ready = threading.Event()
        t = threading.Thread(target=hold_lock, args=(record, 5, ready))
        t.start()
        ready.wait()
        return t

    case("lock held 5 s", fresh("locked"), during=locker)

    empty = fresh("empty")
    open(os.path.join(empty, "progress.db"), "w").close()
    case("zero-length record after progress was kept", empty, favourites=0,
         kept=lambda: os.path.getsize(os.path.join(empty, "progress.db")) > 0)

    foreign = fresh("foreign")
    os.remove(os.path.join(foreign, "progress.db"))
    db = sqlite3.connect(os.path.join(foreign, "progress.db"))
    db.execute("CREATE TABLE contacts(name TEXT)")
    db.execute("INSERT INTO contacts VALUES('someone')")
    db.commit()
    db.close()
    foreign_digest = digest(os.path.join(foreign, "progress.db"))
    case("another program's database", foreign, favourites=0,
         kept=lambda: digest(os.path.join(foreign, "progress.db.corrupt")) == foreign_digest)


def main():
    if os.geteuid() != 0:
        sys.exit("record_faults.py mounts file systems and runs as another user: run it as root")
    for path in (velmora, writer):
        if not os.path.exists(path):
            sys.exit(f"{path} is not built")
    work = tempfile.mkdtemp(prefix="velmora-probe-")
    os.chmod(work, 0o755)
    try:
        kills_with_the_disk_filling(work)
        one_line_cases(work)
    finally:
        for root, dirs, _ in os.walk(work):
            for d in dirs:
                os.chmod(os.path.join(root, d), 0o755)
        shutil.rmtree(work, ignore_errors=True)
    print(f"record faults: {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
