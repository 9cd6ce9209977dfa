#!/usr/bin/python3
"""Builds every picture and sound of the app from content/art.

    /usr/bin/python3 tools/art/build.py --out DIR [--jobs N] [--only NAME ...]

An output is redrawn only when its recipe, the code that draws it or a font changed;
the stamps live in DIR/.art-stamps.json. Each file is written under a temporary name
and renamed, so a stopped build never leaves a half-written file under its real name.
"""

import argparse
import hashlib
import json
import os
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import recipes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
PICTURES = os.path.join(ROOT, "content", "art", "pictures.txt")
SOUNDS = os.path.join(ROOT, "content", "art", "sounds.txt")
STAMPS = ".art-stamps.json"


def _digest(paths):
    h = hashlib.sha256()
    for p in paths:
        with open(p, "rb") as f:
            h.update(os.path.basename(p).encode() + b"\0" + f.read())
    return h.hexdigest()


def _font_digest(paths):
    # Font files are large; their size and time of change say enough.
    h = hashlib.sha256()
    for p in paths:
        st = os.stat(p)
        h.update(f"{p}:{st.st_size}:{int(st.st_mtime)}".encode())
    return h.hexdigest()


def _picture_job(args):
    entry, palette, out_dir, tmp_dir = args
    import pictures

    img = pictures.draw(entry, palette)
    fd, tmp = tempfile.mkstemp(dir=tmp_dir, suffix=".png")
    os.close(fd)
    try:
        if img.mode == "RGBA" and img.getchannel("A").getextrema() == (255, 255):
            img = img.convert("RGB")  # opaque pictures need no alpha: a third smaller
        img.save(tmp, "PNG", optimize=True)
        os.chmod(tmp, 0o644)  # a temporary file is the owner's only; the app may run as anyone
        os.replace(tmp, os.path.join(out_dir, entry.name))
    finally:
        if os.path.exists(tmp):
            os.unlink(tmp)
    return entry.name


def _sound_job(args):
    entry, out_dir, tmp_dir = args
    import sounds

    sounds.make(entry, os.path.join(out_dir, entry.name), tmp_dir)
    return entry.name


def _load_stamps(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        return data if isinstance(data, dict) else {}
    except (OSError, ValueError):
        return {}


def _save_stamps(path, stamps):
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), suffix=".json")
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        json.dump(stamps, f, indent=0, sort_keys=True)
    os.chmod(tmp, 0o644)
    os.replace(tmp, path)


def plan(pictures_path=PICTURES, sounds_path=SOUNDS):
    """Reads both recipe lists; returns [(name, stamp, job function, job args)]."""
    import pictures
    import sounds
    import theme

    palette, pics = recipes.read_pictures(pictures_path, pictures.KINDS)
    snds = recipes.read_sounds(sounds_path, sounds.KINDS)
    for e in pics:  # check colours and numbers now, so a bad line fails before any drawing
        pictures.check(e, palette)
    for e in snds:
        sounds.check(e)
    pic_code = _digest([os.path.join(HERE, f) for f in
                        ("pictures.py", "theme.py", "recipes.py")])
    pic_code += _font_digest(theme.font_files())
    snd_code = _digest([os.path.join(HERE, f) for f in ("sounds.py", "recipes.py")])
    pal = repr(sorted(palette.items()))
    jobs = []
    for e in pics:
        stamp = hashlib.sha256((pic_code + pal + e.key()).encode()).hexdigest()
        jobs.append((e.name, stamp, _picture_job, (e, palette)))
    for e in snds:
        stamp = hashlib.sha256((snd_code + e.key()).encode()).hexdigest()
        jobs.append((e.name, stamp, _sound_job, (e,)))
    return jobs


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="resource folder to write into")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--only", nargs="*", help="build only these names (for a quick look)")
    ap.add_argument("--force", action="store_true", help="ignore the stamps")
    ap.add_argument("--pictures", default=PICTURES, help="picture recipes")
    ap.add_argument("--sounds", default=SOUNDS, help="sound recipes")
    args = ap.parse_args(argv)
    start = time.monotonic()
    out_dir = os.path.abspath(args.out)
    os.makedirs(out_dir, exist_ok=True)
    try:
        jobs = plan(args.pictures, args.sounds)
    except recipes.RecipeError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    stamp_path = os.path.join(out_dir, STAMPS)
    old = _load_stamps(stamp_path)
    stamps = {}
    todo = []
    for name, stamp, fn, extra in jobs:
        if args.only and name not in args.only:
            if name in old:
                stamps[name] = old[name]
            continue
        target = os.path.join(out_dir, name)
        if not args.force and old.get(name) == stamp and os.path.exists(target):
            stamps[name] = stamp
            continue
        todo.append((name, stamp, fn, extra))
    # Files this builder made before but no recipe names any more.
    wanted = {name for name, *_ in jobs}
    for name in old:
        if name not in wanted and not args.only:
            path = os.path.join(out_dir, name)
            if os.path.isfile(path):
                os.unlink(path)
    failed = 0
    if todo:
        tmp_dir = tempfile.mkdtemp(prefix=".art-tmp-", dir=out_dir)
        try:
            with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
                futures = [(name, stamp, pool.submit(fn, extra + (out_dir, tmp_dir)))
                           for name, stamp, fn, extra in todo]
                for name, stamp, fut in futures:
                    try:
                        fut.result()
                        stamps[name] = stamp
                    except recipes.RecipeError as e:
                        print(f"error: {e}", file=sys.stderr)
                        failed += 1
                    except Exception as e:  # a broken drawing names its picture
                        print(f"error: {name}: {type(e).__name__}: {e}", file=sys.stderr)
                        failed += 1
        finally:
            for f in os.listdir(tmp_dir):
                os.unlink(os.path.join(tmp_dir, f))
            os.rmdir(tmp_dir)
    _save_stamps(stamp_path, stamps)
    took = time.monotonic() - start
    print(f"art: {len(todo) - failed} built, {len(jobs) - len(todo)} up to date, "
          f"{failed} failed, {took:.2f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
