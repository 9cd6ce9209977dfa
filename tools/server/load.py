#!/usr/bin/env python3
"""The feedback server under load, on 127.0.0.1 only: wrk posts the mix of the
three forms (mix.lua) for SECONDS at 64 and at 256 connections to a server on
SQLite and to one on a PostgreSQL cluster of this script's own, beside the
same server's static-file rate (a site file) in the same run; after each
backend the rows stored are set against the posts wrk saw answered 2xx.
Each post run is made twice: flat out (the most the server takes), and paced
at --rate posts a second over the same connections (each waits its turn), the
latency a school's busiest minute would see.
Usage: load.py VELMORA_SERVER [--seconds 30] [--site DIR] [--rate 2000]"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "server"))
from server_harness import PostgresCluster, Server  # noqa: E402

CONNECTIONS = (64, 256)


def wrk(url, connections, seconds, script, pace_ms=0):
    env = dict(os.environ, VELMORA_PACE_MS=str(pace_ms))
    done = subprocess.run(["wrk", "-t", "4", "-c", str(connections), "-d", "%ds" % seconds,
                           "--timeout", "5s", "-s", script, url],
                          capture_output=True, text=True, timeout=seconds + 60, env=env)
    if done.returncode != 0:
        sys.exit("wrk failed: " + done.stderr)
    return json.loads(done.stdout.strip().splitlines()[-1])


def stored(server):
    return len(json.loads(server.admin("export", "--format", "json")))


def describe(name, connections, figures):
    seconds = figures["duration_us"] / 1e6
    ok = figures["requests"] - figures["non2xx"]
    errors = sum(figures[k] for k in ("connect", "read", "write", "timeout"))
    return ("%-10s %4d conns: %8.0f 2xx/s  p50 %6.2f ms  p99 %6.2f ms  max %7.2f ms  "
            "non-2xx %d  socket errors %d  (load average %.0f)" % (
                name, connections, ok / seconds, figures["p50_us"] / 1000,
                figures["p99_us"] / 1000, figures["max_us"] / 1000, figures["non2xx"], errors,
                os.getloadavg()[0]))


def run_backend(binary, db, name, site, seconds, scripts, rate, extra=()):
    server = Server(binary, db, "--site", site, *extra)
    lines = []
    acknowledged = 0
    try:
        for connections in CONNECTIONS:
            static = wrk(server.base + "/index.html", connections, seconds, scripts["static"])
            lines.append(describe("static", connections, static))
            posts = wrk(server.base, connections, seconds, scripts["mix"])
            lines.append(describe(name, connections, posts))
            acknowledged += posts["requests"] - posts["non2xx"]
            paced = wrk(server.base, connections, seconds, scripts["paced"], connections * 1000 // rate)
            lines.append(describe("%s @%d/s" % (name, rate), connections, paced))
            acknowledged += paced["requests"] - paced["non2xx"]
        rows = stored(server)
        lines.append("%-10s rows stored %d, posts answered 2xx to wrk %d (difference %d: posts "
                     "committed while wrk hung up at the end, at most the connections open)"
                     % (name, rows, acknowledged, rows - acknowledged))
        # Each run may leave its connections' last posts committed but unread.
        if rows < acknowledged or rows - acknowledged > 2 * sum(CONNECTIONS):
            lines.append("%s: MISMATCH" % name)
        refusals = server.log_text().count("refused")
        lines.append("%-10s refusals logged: %d" % (name, refusals))
    finally:
        server.stop()
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--site")
    parser.add_argument("--rate", type=int, default=2000)
    args = parser.parse_args()
    # Other work on the machine shows in every figure: say how busy it was.
    before = os.getloadavg()[0]
    with tempfile.TemporaryDirectory() as work:
        site = args.site
        if not site:
            site = os.path.join(work, "site")
            os.makedirs(site)
            with open(os.path.join(site, "index.html"), "w") as f:
                f.write("<!doctype html><title>Velmora</title>" + "<p>古诗词学堂</p>" * 40)
        scripts = {}
        with open(os.path.join(here, "summary.lua")) as f:
            summary = f.read()
        # Each connection waits a random while of the mean pace, so the posts do
        # not arrive in waves of all connections at once.
        pacing = ('local pace = tonumber(os.getenv("VELMORA_PACE_MS")) or 0\n'
                  'function delay() return math.random(0, 2 * pace) end\n')
        for name, source, extra in (("mix", "mix.lua", ""), ("paced", "mix.lua", pacing), ("static", None, "")):
            path = os.path.join(work, name + ".lua")
            with open(path, "w") as out:
                if source:
                    with open(os.path.join(here, source)) as f:
                        out.write(f.read() + "\n")
                out.write(extra + summary)
            scripts[name] = path
        report = run_backend(args.binary, os.path.join(work, "load.db"), "SQLite", site,
                             args.seconds, scripts, args.rate)
        # Checkpoints spread out: at tens of thousands of posts a second the default
        # 1 GB of WAL fills in seconds and every checkpoint stalls the commits.
        cluster = PostgresCluster(settings=("-c max_connections=200", "-c max_wal_size=8GB",
                                            "-c checkpoint_timeout=30min"))
        try:
            cluster.sql("CREATE DATABASE load")
            report += run_backend(args.binary, cluster.url.replace("/postgres?", "/load?"),
                                  "PostgreSQL", site, args.seconds, scripts, args.rate,
                                  ("--db-connections", "64"))
        finally:
            cluster.stop()
    print("load average before / after: %.1f / %.1f on %d cores"
          % (before, os.getloadavg()[0], os.cpu_count()))
    print("\n".join(report))


if __name__ == "__main__":
    main()
