#!/usr/bin/env python3
"""SIGKILLs the feedback server under load, ROUNDS times, on 127.0.0.1 only:
clients post numbered comments (and a deletion now and then, for ids of
their own) and note each one answered 2xx; at a random moment the server is
killed and started again on the same database. After every restart each
post answered 2xx must be there exactly once, with all its fields, and the
database must be whole (SQLite: integrity_check). Usage:
crash.py VELMORA_SERVER [--rounds 100] [--postgresql] [--clients 16]"""
import argparse
import http.client
import json
import os
import random
import re
import signal
import sqlite3
import sys
import tempfile
import threading
import time
import urllib.parse

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "server"))
from server_harness import PostgresCluster, Server  # noqa: E402

SHAPE = re.compile(r"crash (\d+) (\d+) (\d+) 床前明月光$")


def client(port, round_number, index, stop, acknowledged, deletions):
    number = 0
    connection = None
    while not stop.is_set():
        number += 1
        user = str(1000000000 + round_number * 1000 + index)
        if number % 20 == 0:
            path, body = "/app/delAccount.php", urllib.parse.urlencode(
                {"packge": "com.norvik.velmora", "userid": str(3000000000 + number)})
        else:
            path, body = "/app/addComment.php", urllib.parse.urlencode(
                {"packge": "com.norvik.velmora",
                 "comment": "crash %d %d %d 床前明月光" % (round_number, index, number),
                 "userid": user})
        try:
            if connection is None:
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
            connection.request("POST", path, body,
                               {"Content-Type": "application/x-www-form-urlencoded"})
            reply = connection.getresponse()
            reply.read()
            if 200 <= reply.status < 300:
                if path.endswith("delAccount.php"):
                    deletions.append(1)
                else:
                    acknowledged.append((round_number, index, number))
        except (OSError, http.client.HTTPException):
            connection = None
            if stop.is_set():
                return
            time.sleep(0.005)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--rounds", type=int, default=100)
    parser.add_argument("--clients", type=int, default=16)
    parser.add_argument("--postgresql", action="store_true")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        cluster = None
        if args.postgresql:
            cluster = PostgresCluster()
            cluster.sql("CREATE DATABASE crash")
            db = cluster.url.replace("/postgres?", "/crash?")
        else:
            db = os.path.join(work, "crash.db")
        acknowledged, deletions = [], []
        server = Server(args.binary, db, "--rate", "0")
        try:
            for round_number in range(1, args.rounds + 1):
                stop = threading.Event()
                threads = [threading.Thread(target=client, args=(
                    server.port, round_number, i, stop, acknowledged, deletions))
                    for i in range(args.clients)]
                for t in threads:
                    t.start()
                time.sleep(random.uniform(0.2, 0.8))
                server.process.send_signal(signal.SIGKILL)
                server.process.wait()
                stop.set()
                for t in threads:
                    t.join()
                server = Server(args.binary, db, "--rate", "0")
                records = json.loads(server.admin("export", "--format", "json"))
                comments = [r for r in records if r["kind"] == "comment"]
                found = {}
                for r in comments:
                    m = SHAPE.match(r["comment"])
                    if not m or r["userid"] != str(1000000000 + int(m.group(1)) * 1000 +
                                                   int(m.group(2))) or not r["received_at"]:
                        sys.exit("round %d: a row half-written or garbled: %r" % (round_number, r))
                    key = tuple(int(g) for g in m.groups())
                    if key in found:
                        sys.exit("round %d: a post stored twice: %r" % (round_number, r))
                    found[key] = r
                missing = [a for a in acknowledged if a not in found]
                if missing:
                    sys.exit("round %d: %d posts answered 2xx are missing, e.g. %r"
                             % (round_number, len(missing), missing[:3]))
                stored_deletions = sum(1 for r in records if r["kind"] == "deletion")
                if stored_deletions < len(deletions):
                    sys.exit("round %d: deletions answered 2xx are missing" % round_number)
                if not args.postgresql:
                    whole = sqlite3.connect(db).execute("PRAGMA integrity_check").fetchone()[0]
                    if whole != "ok":
                        sys.exit("round %d: integrity_check says %s" % (round_number, whole))
                print("round %3d: %6d posts answered 2xx so far, all stored; %d stored "
                      "without an answer (in flight at the kill)"
                      % (round_number, len(acknowledged), len(found) - len(acknowledged)),
                      flush=True)
        finally:
            server.stop()
            if cluster:
                cluster.stop()
    print("%d SIGKILLs: every one of %d posts and %d deletions answered 2xx was stored"
          % (args.rounds, len(acknowledged), len(deletions)))


if __name__ == "__main__":
    main()
