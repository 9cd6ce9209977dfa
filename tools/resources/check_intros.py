#!/usr/bin/python3
"""Reports what the curated introductions still lack: poems without an introduction,
entries that match no poem or have the wrong length, poets without a biography.

Exit 0 when nothing is missing, 1 when something is, 77 (skipped) while
content/anthology/intros/ does not exist yet."""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import anthology  # noqa: E402
import curated  # noqa: E402
from common import ContentError  # noqa: E402

SKIPPED = 77


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--intros", default=curated.INTROS_DIR, help="folder of <verse form>.txt files")
    ap.add_argument("--poets", default=curated.POETS, help="the poets' biographies")
    ap.add_argument("--state", help="build records to reuse (opencc cache)")
    args = ap.parse_args(argv)
    if not os.path.isdir(args.intros):
        print(f"no curated introductions yet ({args.intros})")
        print("intros: 0 passed, 0 failed, 1 skipped")
        return SKIPPED
    with tempfile.TemporaryDirectory() as tmp:
        try:
            src = anthology.Sources(intros_dir=args.intros, poets=args.poets)
            _, poems = anthology.load(args.state or tmp, src)
            intros, bios = curated.load(args.intros, args.poets)
        except ContentError as e:
            print(f"error: {e}")
            print("intros: 0 passed, 1 failed")
            return 1
    found = curated.findings(poems, intros, bios)
    for f in found:
        print(f"missing: {f}")
    have = sum(1 for p in poems if (p["D_KIND"], p["D_TITLE"], p["D_AUTHOR"]) in intros)
    print(f"{have} of {len(poems)} poems have an introduction; "
          f"{len(bios)} biographies for {len({p['D_AUTHOR'] for p in poems})} poets")
    print(f"intros: {0 if found else 1} passed, {1 if found else 0} failed")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
