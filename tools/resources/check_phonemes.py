#!/usr/bin/python3
"""Checks that espeak-ng reads every recitation clip's text as Mandarin, never switching
to English (its fallback for words it cannot read as pinyin)."""
import argparse
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clips  # noqa: E402

SWITCH = re.compile(r"\(([a-z-]+)\)")


def phonemes(text):
    voice = clips.VOICE[:3]
    return subprocess.run(voice + ["-q", "-x", text], capture_output=True, text=True, check=True).stdout


def foreign(text):
    """The languages espeak-ng switched to while reading text ('cmn' excluded)."""
    return sorted({m for m in SWITCH.findall(phonemes(text)) if m != "cmn"})


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("folder")
    ap.add_argument("--state", help="build records (default: FOLDER.state)")
    args = ap.parse_args(argv)
    state = args.state or os.path.abspath(args.folder).rstrip("/") + ".state"
    manifest = clips.load_manifest(state)
    if not manifest:
        print(f"error: no clip records in {state}")
        print("phonemes: 0 passed, 1 failed")
        return 1
    items = sorted(manifest.items())
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        found = list(pool.map(lambda kv: foreign(kv[1]["text"]), items))
    bad = [(rel, langs) for (rel, _), langs in zip(items, found) if langs]
    missing = [rel for rel, _ in items if not os.path.exists(os.path.join(args.folder, rel))]
    for rel, langs in bad[:50]:
        print(f"error: {rel}: espeak-ng switched to {', '.join(langs)}: {manifest[rel]['text'][:60]}")
    for rel in missing[:50]:
        print(f"error: {rel}: recorded but not in the folder")
    print(f"{len(items)} clips read as Mandarin by espeak-ng" if not bad else f"{len(bad)} clips fall back")
    ok = not bad and not missing
    print(f"phonemes: {1 if ok else 0} passed, {0 if ok else 1} failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
