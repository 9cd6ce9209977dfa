#!/usr/bin/python3
"""Checks that the art recipes make every picture and sound the app names.

    check_names.py [--doc FILE ...] [--names content/resource_names.txt] [--out DIR]

--doc    a design text: every quoted NAME.png/.mp3/.wav in it, and every frame
         sequence it gives as a quoted prefix with a number range, must have a recipe.
--names  the resource name list: every picture, music and effect file in it must
         have a recipe (recitation clips are made elsewhere and skipped).
--out    a built folder: every recipe's file must be there, pictures at their size.
Prints what is missing and exits 1 if anything is.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import recipes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
QUOTED = re.compile(r'"([A-Za-z0-9_]+\.(?:png|mp3|wav))"')
# | "firework" (no underscore) | 1 to 6 |    and    "game590_img_star" + 1 to 4 + ".png"
TABLE_SEQ = re.compile(r'\|\s*"([A-Za-z0-9_]+)"[^|\n]*\|\s*(\d+) to (\d+|`[A-Za-z:]+`)\s*\|')
INLINE_SEQ = re.compile(r'"([A-Za-z0-9_]+)" \+ (\d+) to (\d+) \+ "\.png"')
COUNT = re.compile(r'`([A-Za-z:]+)` is the class-level number of modules, (\d+)')
BRACES = re.compile(r"\{(\d+)\.\.(\d+)\}")


def is_clip(name):
    """Recitation clips come from the clip builder, not from art recipes."""
    return "/" in name or name.startswith(("game401_shi_", "game51_shi_"))


def names_in_doc(text):
    found = {n for n in QUOTED.findall(text) if not n.startswith("_")}
    consts = {m.group(1): int(m.group(2)) for m in COUNT.finditer(text)}
    for rx in (TABLE_SEQ, INLINE_SEQ):
        for prefix, lo, hi in rx.findall(text):
            hi = consts.get(hi.strip("`"), None) if hi.startswith("`") else int(hi)
            if hi is None:
                continue
            found.update(f"{prefix}{n}.png" for n in range(int(lo), hi + 1))
    return {n for n in found if not is_clip(n)}


def names_in_list(path):
    out = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if len(words) != 2 or words[0] != "file":
                continue
            name = words[1]
            if not re.search(r"\.(png|mp3|wav)$", name) or is_clip(name):
                continue
            m = BRACES.search(name)
            if m:
                for n in range(int(m.group(1)), int(m.group(2)) + 1):
                    out.add(BRACES.sub(str(n), name))
            else:
                out.add(name)
    return out


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--doc", nargs="*", default=[])
    ap.add_argument("--names")
    ap.add_argument("--out")
    args = ap.parse_args(argv)
    import pictures
    import sounds

    try:
        _, pics = recipes.read_pictures(os.path.join(ROOT, "content/art/pictures.txt"),
                                        pictures.KINDS)
        snds = recipes.read_sounds(os.path.join(ROOT, "content/art/sounds.txt"), sounds.KINDS)
    except recipes.RecipeError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    made = {e.name: e for e in pics + snds}
    problems = 0
    wanted = {}
    for doc in args.doc:
        with open(doc, encoding="utf-8") as f:
            wanted[doc] = names_in_doc(f.read())
    if args.names:
        wanted[args.names] = names_in_list(args.names)
    for source, names in wanted.items():
        missing = sorted(names - made.keys())
        for n in missing:
            print(f"{source}: no recipe for {n}")
        problems += len(missing)
        print(f"{source}: {len(names)} names, {len(names) - len(missing)} with a recipe")
    if wanted:
        named = set().union(*wanted.values())
        for n in sorted(made.keys() - named):
            print(f"note: {n} has a recipe but no source names it")
    if args.out:
        from PIL import Image

        for name, e in sorted(made.items()):
            path = os.path.join(args.out, name)
            if not os.path.isfile(path) or os.path.getsize(path) == 0:
                print(f"{args.out}: {name} was not built")
                problems += 1
            elif name.endswith(".png"):
                with Image.open(path) as im:
                    if im.size != e.size:
                        print(f"{args.out}: {name} is {im.size}, recipe says {e.size}")
                        problems += 1
        print(f"{args.out}: {len(made)} files checked")
    print("all names covered" if problems == 0 else f"{problems} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
