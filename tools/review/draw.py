#!/usr/bin/python3
"""Draws poems of both collections for a reading review and prints each line
beside the pinyin its recitation clip speaks (the build's own readings).

Poems are drawn without replacement, weighted by the square of their length,
so a sample holds the long poems where most syllables are."""
import argparse
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))

import build  # noqa: E402
from common import REPO_DIR, Stamps  # noqa: E402


def poems_with_speech(state):
    """[(name, heading's spoken piece, [(line, its spoken piece)])] for every poem."""
    with tempfile.TemporaryDirectory() as out:
        stamps = Stamps(state)
        a_poems, a_clips, a_verse = build.build_anthology(out, state, stamps, True)
        g_clips, g_verse, _, _ = build.build_gushici(out, state, stamps, True, a_poems)
    # The clip dictionaries keep the order of the poems, as the verse lists do.
    got = []
    for clips, verse in ((a_clips, a_verse), (g_clips, g_verse)):
        for (name, pairs, *_), speech in zip(verse, clips.values()):
            said = [(c, s) for c, s in pairs if s]
            lines, at = [], 0
            for piece in speech[1:]:
                words = piece.split()
                line = said[at:at + len(words)]
                at += len(words)
                # The clip speaks what the verse reads: neutral syllables carry a 5.
                if [s for _, s in line] != [w.rstrip(",.").removesuffix("5") for w in words]:
                    raise SystemExit(f"{name}: the clip and the reading differ at {piece}")
                lines.append(("".join(c for c, _ in line), piece))
            got.append((name, speech[0], lines))
    return got


def draw(items, weights, k, seed):
    rng = random.Random(seed)
    pool = list(range(len(items)))
    chosen = []
    while len(chosen) < k and pool:
        i = rng.choices(range(len(pool)), weights=[weights[j] for j in pool])[0]
        chosen.append(pool.pop(i))
    return chosen


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--seed", type=int, required=True)
    ap.add_argument("--count", type=int, default=30)
    ap.add_argument("--state", default=os.path.join(REPO_DIR, "build", "resources.state"))
    args = ap.parse_args(argv)
    poems = poems_with_speech(os.path.abspath(args.state))
    sizes = [sum(len(t) for t, _ in lines) for *_, lines in poems]
    total = 0
    for n, i in enumerate(draw(poems, [s * s for s in sizes], args.count, args.seed), 1):
        name, heading, lines = poems[i]
        total += sizes[i]
        print(f"## {n}. {name}: {sizes[i]} syllables")
        print(f"   [{heading}]")
        for text, piece in lines:
            print(f"   {text}  {piece}")
    print(f"# seed {args.seed}: {args.count} poems, {total} syllables in their lines")


if __name__ == "__main__":
    sys.exit(main())
