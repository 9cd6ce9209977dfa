#!/usr/bin/python3
"""Builds the browser's site: the page, its service worker and manifest, the
compiled app, and the resource folder under res/ with every font cut down to the
characters the app can show (and, for the system face, the common characters a
learner may type). Fails when a shown character is missing from the cut fonts.
Incremental: unchanged files are not copied again, unchanged fonts not cut again."""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "resources"))

import glyphs  # noqa: E402
from common import settle_modes  # noqa: E402

# Beyond the shown texts: printable ASCII, CJK and full-width punctuation, and
# for the face edit boxes fall back to, the whole of GB 2312 (what a phone's
# input method offers first).
EXTRA = {chr(c) for c in range(0x20, 0x7F)} | set("，。、；：？！“”‘’（）《》〈〉【】…—·～　")
PAGE_FILES = ("index.html", "page.js", "sw.js", "manifest.webmanifest")
APP_FILES = ("velmora.js", "velmora.wasm", "velmora.worker.js")
# The build without threads, for pages that cannot be cross-origin isolated,
# under names of its own: (name in its build folder, name in the site).
SINGLE_FILES = (("velmora.js", "velmora-st.js"), ("velmora.wasm", "velmora-st.wasm"))
ICON_SOURCE = "menubg.png"
# The faces the renderer falls back to, in its order (see the window backend's font library).
FALLBACK_ORDER = ("fonts/system.ttc", "fonts/fallback_a.ttf", "fonts/fallback_b.ttf")
ICON_SIZES = (192, 512)
# What compresses well enough to keep a gzip copy of (pictures and sounds are compressed already).
PACKED = (".ttf", ".ttc", ".db", ".plist", ".wav")
# Desktop only: the library is far too large to come with the site, and the
# browser does not search it yet.
DESKTOP_ONLY = ("velmora_library.db",)


def gb2312():
    out = set()
    for hi in range(0xA1, 0xF8):
        for lo in range(0xA1, 0xFF):
            try:
                out.add(bytes([hi, lo]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return out


def digest_file(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def copy_if_changed(src, dest):
    st = os.stat(src)
    if os.path.exists(dest):
        dt = os.stat(dest)
        if dt.st_size == st.st_size and int(dt.st_mtime) == int(st.st_mtime):
            return
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    tmp = dest + ".tmp"
    shutil.copyfile(src, tmp)
    shutil.copystat(src, tmp)
    os.replace(tmp, dest)


def subset_font(src, dest, chars, state):
    """Writes the face the renderer draws with, holding only `chars`."""
    from fontTools import subset
    from fontTools.ttLib import TTCollection, TTFont

    key = hashlib.sha256((digest_file(src) + "".join(sorted(chars))).encode()).hexdigest()
    if state.get(dest) == key and os.path.exists(dest):
        return
    with open(src, "rb") as fh:
        collection = fh.read(4) == b"ttcf"
    if collection:
        holder = TTCollection(src)
        faces = holder.fonts
        font = faces[glyphs.renderer_face([f["name"].getDebugName(1) or "" for f in faces])]
    else:
        font = TTFont(src)
    options = subset.Options()
    options.hinting = False
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    sub = subset.Subsetter(options)
    sub.populate(unicodes={ord(c) for c in chars})
    sub.subset(font)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    tmp = dest + ".tmp"
    font.save(tmp)
    os.replace(tmp, dest)
    state[dest] = key
    print(f"{os.path.relpath(dest)}: {os.path.getsize(src) >> 10} KiB cut to {os.path.getsize(dest) >> 10} KiB",
          flush=True)


def pack(path):
    """A gzip copy beside the file, for a server that sends it to browsers that take it."""
    dest = path + ".gz"
    if os.path.exists(dest) and os.path.getmtime(dest) >= os.path.getmtime(path):
        return
    with open(path, "rb") as src, open(dest + ".tmp", "wb") as out:
        with gzip.GzipFile(fileobj=out, mode="wb", compresslevel=9, mtime=0) as z:
            shutil.copyfileobj(src, z)
    os.replace(dest + ".tmp", dest)


def write_text(dest, text):
    tmp = dest + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, dest)


def make_icons(resources, out):
    from PIL import Image

    src = os.path.join(resources, ICON_SOURCE)
    for size in ICON_SIZES:
        dest = os.path.join(out, f"icon-{size}.png")
        if os.path.exists(dest) and os.path.getmtime(dest) >= os.path.getmtime(src):
            continue
        with Image.open(src) as img:
            img = img.convert("RGB")
            side = min(img.size)
            left = (img.size[0] - side) // 2
            img.crop((left, 0, left + side, side)).resize((size, size), Image.LANCZOS).save(dest)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--resources", required=True, help="the desktop build's resource folder")
    ap.add_argument("--app", required=True, help="folder holding velmora.js and velmora.wasm")
    ap.add_argument("--app-single", required=True, help="folder holding the build without threads")
    ap.add_argument("--page", required=True, help="the repository's web/ folder")
    ap.add_argument("--out", required=True, help="the site folder to build")
    args = ap.parse_args()

    res_out = os.path.join(args.out, "res")
    state_path = os.path.join(args.out, ".fonts.state")
    state = json.load(open(state_path)) if os.path.exists(state_path) else {}

    shown = set()
    for _, text in glyphs.shown_texts(args.resources):
        shown |= set(text)
    shown = (shown | EXTRA) - glyphs.NOT_DRAWN

    wanted = set()
    for dirpath, _, files in os.walk(args.resources):
        for f in files:
            if f.startswith(".") or f in DESKTOP_ONLY:  # "." files: the builders' own state
                continue
            src = os.path.join(dirpath, f)
            rel = os.path.relpath(src, args.resources)
            wanted.add(rel)
            if rel.replace(os.sep, "/") in FALLBACK_ORDER:
                continue
            dest = os.path.join(res_out, rel)
            if rel.startswith("fonts" + os.sep) and f.lower().endswith(glyphs.FONT_EXTENSIONS):
                subset_font(src, dest, shown, state)
            else:
                copy_if_changed(src, dest)
    # A text the label's own face cannot draw is drawn by the first of these
    # that can: each keeps only what the ones before it lack.
    drawn = set()
    for i, rel in enumerate(FALLBACK_ORDER):
        src = os.path.join(args.resources, rel)
        if not os.path.exists(src):
            continue
        chars = (shown | gb2312()) if i == 0 else {c for c in shown if ord(c) not in drawn}
        subset_font(src, os.path.join(res_out, rel), chars, state)
        drawn |= glyphs.face_points(src)
    with open(state_path, "w") as f:
        json.dump(state, f)
    # Files the resource folder no longer has.
    for dirpath, _, files in os.walk(res_out):
        for f in files:
            rel = os.path.relpath(os.path.join(dirpath, f), res_out)
            if rel not in wanted and not (f.endswith(".gz") and rel[:-3] in wanted):
                os.remove(os.path.join(dirpath, f))

    missing, _ = glyphs.uncovered(res_out)
    if missing:
        for ch, where, count in missing[:20]:
            print(f"build_site: the cut fonts lack '{ch}' (U+{ord(ch):04X}), shown in {where}"
                  f"{f' and {count - 1} more places' if count > 1 else ''}", file=sys.stderr)
        sys.exit(1)

    for name in PAGE_FILES:
        if name != "sw.js":
            copy_if_changed(os.path.join(args.page, name), os.path.join(args.out, name))
    for name in APP_FILES:
        copy_if_changed(os.path.join(args.app, name), os.path.join(args.out, name))
    for name, site_name in SINGLE_FILES:
        copy_if_changed(os.path.join(args.app_single, name), os.path.join(args.out, site_name))
    single_names = tuple(site_name for _, site_name in SINGLE_FILES)
    make_icons(args.resources, args.out)

    # What the page may fetch, with sizes and content digests: the page lays out
    # its file tree from it, and the service worker keys its caches by it.
    files = {}
    for dirpath, _, names in os.walk(res_out):
        for f in sorted(names):
            if f.endswith(".gz"):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, res_out).replace(os.sep, "/")
            files[rel] = [os.path.getsize(path), digest_file(path)[:16]]
    with open(os.path.join(args.page, "sw.js")) as f:
        worker = f.read()
    shell = {"sw.js": hashlib.sha256(worker.encode()).hexdigest()[:16]}
    # The service worker takes a file into the offline copy only whole: of this size and digest.
    shell_sizes = {}
    for name in PAGE_FILES + APP_FILES + single_names + tuple(f"icon-{s}.png" for s in ICON_SIZES):
        if name != "sw.js":
            shell[name] = digest_file(os.path.join(args.out, name))[:16]
            shell_sizes[name] = os.path.getsize(os.path.join(args.out, name))
    build = hashlib.sha256(json.dumps([shell, shell_sizes, files], sort_keys=True).encode()).hexdigest()[:16]
    manifest = {"build": build, "shell": shell, "shellSizes": shell_sizes, "files": files}
    write_text(os.path.join(args.out, "assets.json"), json.dumps(manifest, separators=(",", ":"), sort_keys=True))
    # A new build is a new service worker: the browser installs it beside the old one.
    write_text(os.path.join(args.out, "sw.js"), worker.replace("__VELMORA_BUILD__", build))
    for name in APP_FILES + single_names + ("assets.json",):
        pack(os.path.join(args.out, name))
    for rel in files:
        if rel.endswith(PACKED):
            pack(os.path.join(res_out, rel))
    # Copies keep their source's mode; the site is served to anyone.
    settle_modes(args.out)
    print(f"site: {args.out} (build {build}, {len(files)} resource files)")


if __name__ == "__main__":
    main()
