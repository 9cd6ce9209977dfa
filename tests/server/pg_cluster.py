#!/usr/bin/env python3
"""A PostgreSQL cluster of its own for a suite in another language: prints its
address on one line, keeps it running until standard input closes, then
stops it and removes its folder."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_harness import PostgresCluster, Unavailable  # noqa: E402

try:
    cluster = PostgresCluster()
except Unavailable as missing:
    print("unavailable: %s" % missing, flush=True)
    sys.exit(0)
try:
    print(cluster.url, flush=True)
    sys.stdin.read()
finally:
    cluster.stop()
