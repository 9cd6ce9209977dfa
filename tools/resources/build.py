#!/usr/bin/python3
"""Builds the resource folder: databases, strings, fonts, clips, and the art."""
import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from common import (REPO_DIR, TOOLS_DIR, ContentError, Stamps, digest, file_digest,  # noqa: E402
                    own_source_digest, settle_modes)
import anthology  # noqa: E402
import clips  # noqa: E402
import gushici  # noqa: E402
import interpreted  # noqa: E402
import games  # noqa: E402
import metre  # noqa: E402
import pinyin  # noqa: E402
import reader_pinyin  # noqa: E402
import same_readings  # noqa: E402
import shelf  # noqa: E402
import shelf_games  # noqa: E402
import strings_plist  # noqa: E402
import tongjia  # noqa: E402

FONTS = {
    "fonts/huawenyuanti.ttf": "/usr/share/fonts/truetype/arphic/ukai.ttc",
    "fonts/system.ttc": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    # Fallbacks for the glyphs the two above lack: the basic plane with extension A,
    # then the supplementary plane's extensions (Debian's fonts-hanazono).
    "fonts/fallback_a.ttf": "/usr/share/fonts/truetype/hanazono/HanaMinA.ttf",
    "fonts/fallback_b.ttf": "/usr/share/fonts/truetype/hanazono/HanaMinB.ttf",
}
ART_BUILDER = os.path.join(TOOLS_DIR, "art", "build.py")
# The verse forms the metre check reads; 乐府 holds quatrains and eight-line poems in
# the regulated metre beside old-style songs, which the check tells apart by shape.
REGULATED_KINDS = {"五言绝句", "七言绝句", "五言律诗", "七言律诗", "乐府"}
LONG_KINDS = {"五言律诗", "七言律诗"}
BEFORE_REGULATED = {"先秦", "汉", "东汉", "魏", "东晋", "南北朝"}


def log(quiet, msg):
    if not quiet:
        print(msg, flush=True)


def shi_file(n):
    return f"game120_shi/shi_{n:03d}.mp3"


def spoken_by_line(pairs, heading, lines, between, where):
    """A reader's clip as pieces: the heading, then each line its poem area shows."""
    try:
        return [pinyin.speech_text(part) for part in clips.split_speech(pairs, heading, lines, between)]
    except ValueError as e:
        raise ContentError(where[0], where[1], str(e))


def spelled_by_line(pairs, lines, where):
    """The readers' pinyin of a poem's lines."""
    try:
        return reader_pinyin.by_line(pairs, lines)
    except ValueError as e:
        raise ContentError(where[0], where[1], str(e))


def build_anthology(out, state, stamps, quiet):
    path = os.path.join(out, "velmora_v3.db")
    kinds, poems = anthology.load(state)
    headings = [p["D_TITLE"] + "。" + p["D_AUTHOR"] + "。" for p in poems]
    texts = [h + "".join(p["lines"]) for h, p in zip(headings, poems)]
    said = pinyin.readings(texts, state, where=lambda i: (anthology.POEMS, f"poem {i + 1}"))
    plain = pinyin.plain_readings(texts, state)
    spelled = [(p["D_ID"], spelled_by_line(s[len(h):], p["lines"], (anthology.POEMS, f"poem {p['D_ID']}")))
               for h, p, s in zip(headings, poems, said)]
    key = digest(own_source_digest("anthology.py", "anthology_clean.py", "curated.py", "search_index.py",
                                   "reader_pinyin.py"),
                 file_digest(*anthology.input_files()), spelled)
    if not stamps.fresh(path, key):
        anthology.write_db(path, kinds, poems, lambda db: reader_pinyin.write(db, spelled))
        stamps.record(path, key)
        own = sum(1 for p in poems if p["own_intro"])
        log(quiet, f"velmora_v3.db: {len(poems)} poems in {len(kinds)} kinds, {own} with our own "
                   "introduction (tools/resources/check_intros.py lists the rest)")
    clips = {shi_file(p["D_ID"]): spoken_by_line(s, len(h), p["lines"], 0,
                                                  (anthology.POEMS, f"poem {p['D_ID']}"))
             for h, p, s in zip(headings, poems, said)}
    verse = [(f"{p['D_TITLE']}（{p['D_AUTHOR']}）", s[len(h):],
              p["D_KIND"] in REGULATED_KINDS, p["D_KIND"] in LONG_KINDS,
              (anthology.POEMS, f"poem {i + 1}"), r[len(h):])
             for i, (h, p, s, r) in enumerate(zip(headings, poems, said, plain))]
    noted = [(f"{p['D_TITLE']}（{p['D_AUTHOR']}）", s, tongjia.notes_in("；".join(p["notes"])),
              (anthology.POEMS, f"poem {p['D_ID']}")) for h, p, s in zip(headings, poems, said)]
    return poems, clips, verse, noted


def build_gushici(out, state, stamps, quiet, anthology_poems):
    """gushici.db, with the readers' pinyin and the textbook shelf, which names
    texts of both collections."""
    path = os.path.join(out, "gushici.db")
    poems, authors = gushici.load()
    headings, texts, where = [], [], []
    for p in poems:
        headings.append(p["title"] + "。" + (p["author"] + "。" if p["author"] else ""))
        texts.append(headings[-1] + p["content"].replace("#", "\n"))
        where.append((p["path"], p["line_of"]["content"]))
    said = pinyin.readings(texts, state, where=lambda i: where[i])
    plain = pinyin.plain_readings(texts, state)
    spelled = [(p["id"], spelled_by_line(s[len(h):], p["content"].split("#"), w))
               for h, p, s, w in zip(headings, poems, said, where)]
    on_shelf = shelf.rows(anthology_poems, poems) if shelf.input_files() else []
    inputs = gushici.input_files() + shelf.input_files()
    key = digest(own_source_digest("gushici.py", "search_index.py", "reader_pinyin.py", "shelf.py"),
                 file_digest(*inputs) if inputs else "", spelled, on_shelf)
    if not stamps.fresh(path, key):
        def more(db):
            reader_pinyin.write(db, spelled)
            shelf.write(db, on_shelf)
        gushici.write_db(path, poems, authors, more)
        stamps.record(path, key)
        log(quiet, f"gushici.db: {len(poems)} poems, {len(authors)} author files, "
                   f"{len(on_shelf)} textbook texts on the shelf")
    clips = {f"gushici/{p['filename']}.mp3": spoken_by_line(s, len(h), p["content"].split("#"), 1, w)
             for h, p, s, w in zip(headings, poems, said, where)}
    verse = [(f"{p['title']}（{p['author'] or p['dynasty']}）", s[len(h):],
              p["dynasty"] not in BEFORE_REGULATED, False, w, r[len(h):])
             for h, p, s, w, r in zip(headings, poems, said, where, plain)]
    noted = [(p["title"], s, tongjia.notes_in(p["zhushi"]), (p["path"], p["line_of"]["zhushi"]))
             for h, p, s in zip(headings, poems, said)]
    return clips, verse, noted, on_shelf, poems


def games_verse(state):
    poems = list(games.load_poems().values())
    texts = [p["text"] for p in poems]
    said = pinyin.readings(texts, state, where=lambda i: (games.POEMS, poems[i]["at"]["text"]))
    plain = pinyin.plain_readings(texts, state)
    return [(f"{p['title']}（{p['author']}）", s, p["dynasty"] not in BEFORE_REGULATED, False,
             (games.POEMS, p["at"]["text"]), r) for p, s, r in zip(poems, said, plain)]


def check_tongjia(noted, state):
    """The 通假 readings are readings of the character stood for, and every note "X通“Y”"
    agrees with the reading of its text."""
    entries = tongjia.load()
    chars = {c for e in entries for c in e.char + e.stands_for}
    chars |= {c for _, _, notes, _ in noted for x, y in notes for c in x + y}
    sounds = metre.Sounds(chars, state)

    def sounds_of(ch):
        return sounds.readings.get(ch, [])

    tongjia.check_readings(entries, sounds_of)
    tongjia.check_notes(noted, entries, sounds_of)
    _, words = interpreted.load()
    interpreted.check(gushici.load()[0], words, entries)


def check_readings(verse, state, quiet):
    """The metre check over the regulated poems, and one reading for a line two poems share."""
    counts = metre.run([(name, pairs, long_ok, plain) for name, pairs, regulated, long_ok, _, plain in verse
                        if regulated], state, pinyin.load_corrections(with_tongjia=False))
    same_readings.check([(name, pairs) for name, pairs, *_ in verse], lambda i: verse[i][4])
    log(quiet, f"metre: {counts['poems']} regulated poems checked ({counts['oblique rhyme']} more rhyme "
               f"on oblique tones), {counts['decisions']} decisions in content/pinyin/metre.txt "
               f"({counts['kept']} kept against the pattern)")


def build_strings(out, state, stamps, quiet, shelf_poems):
    path = os.path.join(out, "strings.plist")
    data, game_clips = strings_plist.build(state, shelf_poems)
    key = digest(own_source_digest("strings_plist.py", "games.py", "pinyin.py", "shelf_games.py"), data)
    if not stamps.fresh(path, key):
        strings_plist.write(path, data)
        stamps.record(path, key)
        log(quiet, f"strings.plist: {len(data)} keys")
    return game_clips


def build_fonts(out, stamps, quiet):
    for rel, src in FONTS.items():
        dest = os.path.join(out, rel)
        if not os.path.exists(src):
            raise ContentError(src, 0, f"font for {rel} is missing; run scripts/setup.sh (Debian fonts)")
        st = os.stat(src)
        key = digest(src, str(st.st_size), str(st.st_mtime_ns))
        if not stamps.fresh(dest, key):
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            tmp = dest + ".tmp"
            shutil.copyfile(src, tmp)
            os.replace(tmp, dest)
            stamps.record(dest, key)
            log(quiet, f"{rel}: copied from {src}")


def build_art(out, quiet):
    if not os.path.exists(ART_BUILDER):
        log(quiet, "art: tools/art/build.py is not there yet; pictures, music and effects skipped")
        return
    subprocess.run(["/usr/bin/python3", ART_BUILDER, "--out", out], check=True, cwd=REPO_DIR)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="resource folder to build")
    ap.add_argument("--state", help="where build records live (default: OUT.state beside it)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    ap.add_argument("--skip-art", action="store_true")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args(argv)
    out = os.path.abspath(args.out)
    state = os.path.abspath(args.state or out.rstrip("/") + ".state")
    os.makedirs(out, exist_ok=True)
    os.makedirs(state, exist_ok=True)
    started = time.monotonic()
    for pkg in ("chinese-poetry", "pinyin-pro"):
        if not os.path.isdir(os.path.join(TOOLS_DIR, "node_modules", pkg)):
            print(f"error: the npm package {pkg} is not installed; run: npm ci --prefix tools",
                  file=sys.stderr)
            return 1
    stamps = Stamps(state)
    try:
        wanted = {}
        anthology_poems, anthology_clips, anthology_verse, anthology_noted = build_anthology(
            out, state, stamps, args.quiet)
        gushici_clips, gushici_verse, gushici_noted, on_shelf, gushici_poems = build_gushici(
            out, state, stamps, args.quiet, anthology_poems)
        check_tongjia(anthology_noted + gushici_noted, state)
        check_readings(anthology_verse + gushici_verse + games_verse(state), state, args.quiet)
        wanted.update(anthology_clips)
        wanted.update(gushici_clips)
        wanted.update(build_strings(out, state, stamps, args.quiet,
                                    shelf_games.shelf_poems(on_shelf, anthology_poems, gushici_poems)))
        build_fonts(out, stamps, args.quiet)
        made = clips.build(out, state, wanted, jobs=args.jobs)
        log(args.quiet, f"clips: {len(wanted)} in all, {made} made")
        if not args.skip_art:
            build_art(out, args.quiet)
    except ContentError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    except subprocess.CalledProcessError as e:
        print(f"error: {' '.join(map(str, e.cmd))} failed with {e.returncode}", file=sys.stderr)
        return 1
    settle_modes(out)
    log(args.quiet, f"resources ready in {out} ({time.monotonic() - started:.1f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
