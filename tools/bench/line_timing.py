#!/usr/bin/python3
"""How far the readers' lit line is from the voice: for every reader clip of a
resource folder, where each line's voice begins in the encoded clip (decoded
with sox, as a player hears it) against the start recorded in
"clip_lines.txt". The reader lights a line at its first 0.1 s hook on or
after the recorded start, so the light comes between `lead` before the voice
and `0.1 s + one frame - lead` after it.

usage: line_timing.py RESOURCES
"""
import array
import os
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

RATE = 16000
LOUD = 600  # of 32767: speech, not the pause between lines
HOOK = 0.1 + 0.025


def samples(mp3):
    raw = subprocess.run(["sox", mp3, "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16",
                          "-c", "1", "-"], check=True, capture_output=True).stdout
    out = array.array("h")
    out.frombytes(raw[:len(raw) // 2 * 2])
    return out


def leads(folder, clip, starts):
    """Seconds from each recorded start to the first loud sample after it."""
    s = samples(os.path.join(folder, clip))
    found = []
    for start in starts:
        i = int(start * RATE)
        while i < len(s) and abs(s[i]) <= LOUD:
            i += 1
        found.append(i / RATE - start if i < len(s) else None)
    return found


def main(argv):
    folder = argv[1]
    rows = []
    with open(os.path.join(folder, "clip_lines.txt"), encoding="utf-8") as f:
        for row in f:
            if row.startswith("#") or not row.strip():
                continue
            name, _, numbers = row.rstrip("\n").partition("\t")
            rows.append((name, [float(n) for n in numbers.split()]))
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        per_clip = list(pool.map(lambda r: leads(folder, *r), rows))
    found = [x for clip in per_clip for x in clip if x is not None]
    silent = sum(x is None for clip in per_clip for x in clip)
    worst = max(found)
    print(f"{len(rows)} clips, {len(found)} lines ({silent} without voice after their start)")
    print(f"voice begins after the recorded start: median {statistics.median(found):.3f} s, "
          f"95th percentile {sorted(found)[int(len(found) * 0.95)]:.3f} s, most {worst:.3f} s")
    print(f"lit line against the voice: from {-worst:.3f} s (before it) to "
          f"{HOOK - min(found):+.3f} s; goal: within 0.3 s")
    return 0 if worst <= 0.3 and HOOK - min(found) <= 0.3 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
