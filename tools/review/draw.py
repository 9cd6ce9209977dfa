#!/usr/bin/python3
"""Draws poems of both collections for a reading review and prints each line
beside the pinyin its recitation clip speaks (the build's own readings).

Poems are drawn without replacement, weighted by the square of their length,
so a sample holds the long poems where most syllables are; with --uniform each
poem is as likely as any other. --more N then draws N more poems of the second
collection, uniformly, from those not drawn yet."""
import argparse
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))

import build  # noqa: E402
from common import REPO_DIR, Stamps  # noqa: E402


def poems_with_speech(state, with_collection=False):
    """[(name, heading's spoken piece, [(line, its spoken piece)])] for every poem; with
    with_collection, each ends with "anthology" or "gushici" too."""
    with tempfile.TemporaryDirectory() as out:
        stamps = Stamps(state)
        a_poems, a_clips, a_verse, _ = build.build_anthology(out, state, stamps, True)
        g_clips, g_verse, _, _, _ = build.build_gushici(out, state, stamps, True, a_poems)
    # The clip dictionaries keep the order of the poems, as the verse lists do.
    got = []
    for collection, clips, verse in (("anthology", a_clips, a_verse), ("gushici", g_clips, g_verse)):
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
            got.append((name, speech[0], lines, collection) if with_collection else (name, speech[0], lines))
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
    ap.add_argument("--uniform", action="store_true", help="every poem as likely as any other")
    ap.add_argument("--more", type=int, default=0, help="then N more of the second collection, uniformly")
    ap.add_argument("--state", default=os.path.join(REPO_DIR, "build", "resources.state"))
    args = ap.parse_args(argv)
    poems = poems_with_speech(os.path.abspath(args.state), with_collection=True)
    sizes = [sum(len(t) for t, _ in lines) for _, _, lines, _ in poems]
    weights = [1] * len(poems) if args.uniform else [s * s for s in sizes]
    chosen = draw(poems, weights, args.count, args.seed)
    if args.more:
        rest = [i for i, p in enumerate(poems) if p[3] == "gushici" and i not in chosen]
        chosen += [rest[j] for j in draw(rest, [1] * len(rest), args.more, args.seed + 1)]
    total = 0
    for n, i in enumerate(chosen, 1):
        name, heading, lines, _ = poems[i]
        total += sizes[i]
        print(f"## {n}. {name}: {sizes[i]} syllables")
        print(f"   [{heading}]")
        for text, piece in lines:
            print(f"   {text}  {piece}")
    print(f"# seed {args.seed}: {len(chosen)} poems, {total} syllables in their lines")


if __name__ == "__main__":
    sys.exit(main())
