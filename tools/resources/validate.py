#!/usr/bin/python3
"""Checks a built resource folder: every name the app looks up, the schemas, the data rules."""
import argparse
import os
import plistlib
import re
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import CONTENT_DIR, ContentError  # noqa: E402
import anthology_clean as clean  # noqa: E402
import curated  # noqa: E402
import glyphs  # noqa: E402

NAMES = os.path.join(CONTENT_DIR, "resource_names.txt")
RANGE = re.compile(r"\{(\d+)\.\.(\d+)\}")
HAN = re.compile(r"^[\u3400-\u4dbf\u4e00-\u9fff]$")
MARK = re.compile(r"^[，。？！；、：]$")
SYLLABLE = re.compile(r"^[a-zü]*[āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ][a-zü]*$")
BREAK = "\\r\\n"
# A reading quoted by the package and quoted again by a builder: "娘，一作““爷””".
DOUBLED_QUOTE = re.compile(r"““|””")
ANTHOLOGY_POEMS, ANTHOLOGY_KINDS = 320, 7
QUIZ, LEVELS, TRAINER, GUSHICI_MIN = 40, 105, 45, 100
MAGIC = {".png": [b"\x89PNG\r\n\x1a\n"], ".wav": [b"RIFF"], ".ttf": [b"ttcf", b"\x00\x01\x00\x00", b"OTTO"],
         ".ttc": [b"ttcf"], ".db": [b"SQLite format 3\x00"], ".mp3": [b"ID3", b"\xff\xfb", b"\xff\xf3", b"\xff\xf2", b"\xff\xe3"]}


def expand(pattern):
    m = RANGE.search(pattern)
    if not m:
        return [pattern]
    a, b = m.group(1), m.group(2)
    width = len(a) if a.startswith("0") else 0
    out = []
    for n in range(int(a), int(b) + 1):
        out += expand(pattern[:m.start()] + str(n).zfill(width) + pattern[m.end():])
    return out


def load_names(path=NAMES):
    files, keys = [], []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            kind, _, name = line.partition(" ")
            if kind not in ("file", "key") or not name:
                raise SystemExit(f"{path}:{n}: expected 'file NAME' or 'key NAME'")
            (files if kind == "file" else keys).extend(expand(name.strip()))
    return files, keys


class Report:
    def __init__(self):
        self.errors = []

    def __call__(self, what):
        self.errors.append(what)

    def check(self, cond, what):
        if not cond:
            self.errors.append(what)
        return cond


def check_file(folder, rel, err):
    path = os.path.join(folder, rel)
    if not os.path.isfile(path):
        err(f"missing file {rel}")
        return
    with open(path, "rb") as f:
        head = f.read(16)
    magics = MAGIC.get(os.path.splitext(rel)[1])
    if not head:
        err(f"empty file {rel}")
    elif magics and not any(head.startswith(m) for m in magics):
        err(f"{rel} does not look like a {os.path.splitext(rel)[1]} file")


def check_modes(folder, err):
    """Everything readable by anyone (files 0644, folders 0755 or more): the app
    may run as a user other than the one who built it."""
    if not os.path.isdir(folder):
        return
    for dirpath, dirs, files in os.walk(folder):
        for name, need, kind in [(d, 0o755, "folder") for d in dirs] + [(f, 0o644, "file") for f in files]:
            path = os.path.join(dirpath, name)
            if os.path.islink(path):
                continue
            mode = os.stat(path).st_mode & 0o7777
            if mode & need != need:
                err(f"{os.path.relpath(path, folder)} is mode {mode:04o}: a resource {kind} must be "
                    f"at least {need:04o}")


def columns(db, table):
    return {r[1] for r in db.execute(f"PRAGMA table_info({table})")}


def check_anthology(folder, err):
    path = os.path.join(folder, "velmora_v3.db")
    if not os.path.exists(path):
        return 0
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    need = {"t_shi": {"D_ID", "D_TITLE", "D_AUTHOR", "D_KIND", "D_KIND_ID", "D_SHI", "D_INTROSHI"},
            "t_kind": {"D_NUM", "D_KIND"}}
    for table, cols in need.items():
        missing = cols - columns(db, table)
        if missing:
            err(f"velmora_v3.db: {table} lacks {sorted(missing)}")
            return 0
    kinds = db.execute("SELECT D_NUM, D_KIND FROM t_kind ORDER BY D_NUM").fetchall()
    err.check([k[0] for k in kinds] == list(range(1, ANTHOLOGY_KINDS + 1)),
              f"velmora_v3.db: kinds must be numbered 1..{ANTHOLOGY_KINDS} without gaps, found {[k[0] for k in kinds]}")
    names = dict(kinds)
    rows = db.execute("SELECT D_ID, D_TITLE, D_AUTHOR, D_KIND, D_KIND_ID, D_SHI, D_INTROSHI FROM t_shi ORDER BY D_ID").fetchall()
    err.check([r[0] for r in rows] == list(range(1, ANTHOLOGY_POEMS + 1)),
              f"velmora_v3.db: D_ID must run 1..{ANTHOLOGY_POEMS}, found {len(rows)} rows")
    check_anthology_texts([(r[0], r[1], r[5], r[6]) for r in rows], err)
    used = set()
    for pid, title, author, kind, kid, shi, intro in rows:
        used.add(kid)
        where = f"velmora_v3.db: poem {pid}"
        err.check(title and author and shi and intro, f"{where}: empty title, author, text or introduction")
        err.check(names.get(kid) == kind, f"{where}: D_KIND '{kind}' does not match kind {kid}")
        err.check("\n" not in shi and "\r" not in shi and "\n" not in intro,
                  f"{where}: line breaks must be stored as the four characters \\r\\n")
        err.check(BREAK in shi, f"{where}: a text of one line only")
        err.check("(" not in shi and "（" not in shi, f"{where}: notes left in the text")
    err.check(used == set(names), "velmora_v3.db: a kind has no poem")
    # Simplified characters: converting again must change nothing.
    sample = "\n".join(f"{r[1]}{r[2]}{r[5]}" for r in rows)
    again = subprocess.run(["opencc", "-c", "t2s.json"], input=sample, capture_output=True,
                           text=True).stdout
    # Our cleaning undoes what the conversion gets wrong; it may differ there.
    again = clean.apply_rules(again, clean.load_cleaning()["every text"])
    if again.rstrip("\n") != sample:
        bad = [a for a, b in zip(sample.split("\n"), again.split("\n")) if a != b]
        err(f"velmora_v3.db: {len(bad)} poems still hold traditional characters, e.g. {bad[0][:30]}")
    return len(rows)


def check_gushici(folder, err):
    path = os.path.join(folder, "gushici.db")
    if not os.path.exists(path):
        return 0, []
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    need = {"t_shici": {"id", "d_title", "d_content", "fk_author_id", "d_filename", "d_yiwen",
                        "d_zhushi", "d_shangxi"}, "t_author": {"id", "d_name", "d_jianjie"}}
    for table, cols in need.items():
        missing = cols - columns(db, table)
        if missing:
            err(f"gushici.db: {table} lacks {sorted(missing)}")
            return 0, []
    # The reader's own query: every column of both tables, the poem's id first.
    db.row_factory = sqlite3.Row
    rows = db.execute("SELECT * FROM t_shici LEFT JOIN t_author ON t_shici.fk_author_id = t_author.id "
                      "ORDER BY t_shici.id").fetchall()
    err.check(len(rows) >= GUSHICI_MIN, f"gushici.db: {len(rows)} poems, at least {GUSHICI_MIN} wanted")
    err.check([r[0] for r in rows] == list(range(1, len(rows) + 1)), "gushici.db: ids must run 1, 2, 3 … without gaps")
    names = set()
    for r in rows:
        where = f"gushici.db: poem {r[0]}"
        for col in ("d_title", "d_content", "d_filename", "d_yiwen", "d_zhushi", "d_shangxi"):
            err.check(r[col], f"{where}: empty {col}")
            check_quotes(f"{where} {col}", r[col] or "", err)
        check_quotes(f"{where} d_jianjie", r["d_jianjie"] or "", err)
        err.check("#" in (r["d_content"] or "") and "\n" not in (r["d_content"] or ""),
                  f"{where}: lines of d_content are separated by '#'")
        err.check(re.match(r"^[a-z0-9_]+$", r["d_filename"] or "") is not None, f"{where}: bad d_filename")
        err.check(r["d_filename"] not in names, f"{where}: d_filename '{r['d_filename']}' used twice")
        names.add(r["d_filename"])
        if r["d_name"] is not None:
            err.check(r["d_jianjie"], f"{where}: author '{r['d_name']}' has no introduction")
    return len(rows), [f"gushici/{n}.mp3" for n in sorted(names)]


def chars3(text):
    b = text.encode("utf-8")
    return [b[i:i + 3].decode("utf-8", "replace") for i in range(0, len(b) - len(b) % 3, 3)], len(b) % 3 == 0


# The recitation screen's rows and, per kind of row, the item counts its
# width table places (any other count puts every item at x = 0).
TRAINER_ROWS = ("title", "author", "content1", "content2", "content3", "content4")
TRAINER_PLACES = {"title": range(1, 11), "author": (2, 3), "content": (6, 7, 8)}
# The poem field each row comes from, for a build error's line.
TRAINER_FIELDS = {"title": "title", "author": "author"}


def trainer_row_problems(row, chars_text, pinyin_text):
    """What keeps the recitation screen from showing a row with each syllable
    over its character: the screen cuts the characters into three-byte pieces
    (spaces dropped) and the pinyin at each space, and pairs them in order."""
    problems = []
    chars, whole = chars3(chars_text.replace(" ", ""))
    pieces = pinyin_text.split(" ")
    if not whole:
        problems.append("a character that is not three bytes")
    kind = "content" if row.startswith("content") else row
    if len(chars) not in TRAINER_PLACES[kind]:
        problems.append(f"{len(chars)} characters: the screen has no places for a {kind} row that long")
    if len(pieces) != len(chars):
        problems.append(f"{len(pieces)} pinyin pieces for {len(chars)} characters")
        return problems
    for ch, piece in zip(chars, pieces):
        if MARK.match(ch):
            if piece != "||":
                problems.append(f"'{ch}' must have '||' over it, not '{piece}'")
        elif not (HAN.match(ch) and SYLLABLE.match(piece.replace("||", ""))):
            problems.append(f"'{ch}' has pinyin '{piece}'")
    return problems


def stop_on_trainer_faults(strings, n, poem, path):
    """For the resource build: trainer poem n as built into strings, or a
    ContentError at the line of `poem` (as games.load_poems read it from path)
    that holds the faulty row."""
    k = f"game51_shi_{n}"
    for row in TRAINER_ROWS:
        problems = trainer_row_problems(row, strings.get(f"{k}_{row}", ""), strings.get(f"{k}_{row}_py", ""))
        if problems:
            line = poem["at"][TRAINER_FIELDS.get(row, "text")]
            raise ContentError(path, line, f"trainer poem {n} ('{poem['id']}') {row}: {problems[0]}")


def game_count(s, key, own, err):
    """The quiz's or the trainer's poems: their own, then the shelf's after them."""
    v = s.get(key, str(own))
    if not err.check(v.isdigit() and int(v) >= own, f"strings.plist: {key} '{v}' is below the game's own {own}"):
        return own
    return int(v)


def check_strings(s, err):
    quiz, trainer = game_count(s, "game401_count", QUIZ, err), game_count(s, "game51_count", TRAINER, err)
    for n in range(1, quiz + 1):
        where = f"quiz poem {n}"
        for part, key in (("title", "t"), ("author", "a")):
            count = s.get(f"game401_{key}_{n}_num", "")
            if not err.check(count.isdigit() and int(count) > 0, f"{where}: no {part} count"):
                continue
            pieces = [s.get(f"game401_{'ti' if key == 't' else 'au'}_{n}_{j}", "") for j in range(1, int(count) + 1)]
            err.check(all(HAN.match(p) for p in pieces), f"{where}: {part} pieces must be single characters")
        width = s.get(f"game401_c_{n}_num", "")
        if not err.check(width in ("5", "7"), f"{where}: lines of 5 or 7 characters, found '{width}'"):
            continue
        for r in range(1, 5):
            for c in range(1, int(width) + 1):
                v = s.get(f"game401_c{r}_{n}_{c}", "")
                err.check(HAN.match(v) and len(v.encode()) == 3, f"{where}: line {r} position {c} is '{v}'")
        err.check(f"game401_c1_{n}_{int(width) + 1}" not in s, f"{where}: line 1 is longer than {width}")
    err.check(f"game401_c_{quiz + 1}_num" not in s, f"more than {quiz} quiz poems")
    for n in range(1, LEVELS + 1):
        v = s.get(f"game590_s_{n}", "")
        pieces, whole = chars3(v)
        err.check(whole and len(pieces) in (5, 7) and all(HAN.match(p) for p in pieces),
                  f"level {n}: '{v}' must be 5 or 7 characters of three bytes, no marks")
    err.check(f"game590_s_{LEVELS + 1}" not in s, f"more than {LEVELS} levels")
    for n in range(1, trainer + 1):
        k = f"game51_shi_{n}"
        lines = []
        for row in TRAINER_ROWS:
            where = f"trainer poem {n} {row}"
            for problem in trainer_row_problems(row, s.get(f"{k}_{row}", ""), s.get(f"{k}_{row}_py", "")):
                err(f"{where}: {problem}")
            if row.startswith("content"):
                chars, _ = chars3(s.get(f"{k}_{row}", "").replace(" ", ""))
                err.check(len(chars) in (6, 8), f"{where}: {len(chars)} characters, a line has 5 or 7 and its mark")
                err.check(chars and MARK.match(chars[-1]) and not any(MARK.match(c) for c in chars[:-1]),
                          f"{where}: a line ends with its one punctuation mark")
                lines.append(s.get(f"{k}_{row}", ""))
        err.check(s.get(f"{k}_content") == "||".join(lines), f"trainer poem {n}: full text is not the four lines joined by '||'")
        err.check(s.get(f"{k}_des"), f"trainer poem {n}: no description")
    err.check(f"game51_shi_{trainer + 1}_title" not in s, f"more than {trainer} trainer poems")
    # The shelf's poems after the games' own are the collections' texts, checked as theirs
    # (one character alone, 乾 of 乾坤 would read as traditional here).
    shelf_poem = re.compile(r"^game(401_(?:ti|au|c\d)_(\d+)_|51_shi_(\d+)_)")

    def own_poem(k):
        m = shelf_poem.match(k)
        return not m or int(m.group(2) or 0) <= QUIZ and int(m.group(3) or 0) <= TRAINER

    game = sorted((k, v) for k, v in s.items() if k.startswith(("game401_", "game590_s_", "game51_shi_"))
                  and not k.endswith("_py") and "\n" not in v and own_poem(k))
    if game:
        text = "\n".join(v for _, v in game)
        again = subprocess.run(["opencc", "-c", "t2s.json"], input=text, capture_output=True,
                               text=True).stdout.rstrip("\n")
        for (k, v), w in zip(game, again.split("\n")):
            err.check(v == w, f"strings.plist: {k} holds traditional characters ('{v}' -> '{w}')")


def check_glyphs(folder, err):
    """Every character any screen can show is drawn by a bundled font."""
    try:
        missing, files = glyphs.uncovered(folder)
    except ImportError:
        err("the glyph check needs fontTools (Debian package python3-fonttools)")
        return
    if not err.check(files, "no font in fonts/: nothing can be drawn"):
        return
    for ch, where, count in missing:
        err(f"no bundled font draws '{ch}' (U+{ord(ch):04X}), shown in {where}"
            + (f" and {count - 1} more places" if count > 1 else ""))


def check_quotes(where, text, err):
    m = DOUBLED_QUOTE.search(text)
    err.check(not m, f"{where}: a doubled quotation mark '{m.group(0) if m else ''}'")


def check_anthology_texts(rows, err):
    """What the cleaning must have removed from the anthology."""
    for pid, title, shi, intro in rows:
        where = f"velmora_v3.db: poem {pid} {title}"
        for debris in ("干符", "干宁", "干元", "干封", "[", "]", "补诗", "\x00"):
            err.check(debris not in shi + intro, f"{where}: '{debris}' left in the text")
        err.check(not any(ord(c) < 32 for c in shi + intro), f"{where}: a control character")
        check_quotes(where, shi + intro, err)
        bare = [part for part in intro.split(BREAK) if curated.ends_on_bare_quotation(part)]
        err.check(not bare, f"{where}: a part of the introduction ends on a bare quotation: "
                            f"{bare[0][-30:] if bare else ''}")
        sentences = [s for s in re.split(r"(?<=[。！？])", intro) if len(s) >= 8]
        doubled = sorted({s for s in sentences if sentences.count(s) > 1})
        err.check(not doubled, f"{where}: printed twice: {doubled[0] if doubled else ''}")


def read_line_starts(folder):
    """{clip: [start of each poem line]} of the readers' clips, or None without the file."""
    path = os.path.join(folder, "clip_lines.txt")
    if not os.path.exists(path):
        return None
    starts = {}
    with open(path, encoding="utf-8") as f:
        for row in f:
            if row.startswith("#") or not row.strip():
                continue
            name, _, numbers = row.rstrip("\n").partition("\t")
            try:
                starts[name] = [float(n) for n in numbers.split()]
            except ValueError:
                starts[name] = None
    return starts


def check_line_starts(folder, err):
    """Every reader's clip has a start for each line its poem area shows, in order."""
    starts = read_line_starts(folder)
    if starts is None:
        err("missing file clip_lines.txt")
        return
    poems = []
    for db_name, sql, clip in (
            ("velmora_v3.db", "SELECT D_ID, D_SHI FROM t_shi", lambda r: f"game120_shi/shi_{r[0]:03d}.mp3"),
            ("gushici.db", "SELECT d_filename, d_content FROM t_shici", lambda r: f"gushici/{r[0]}.mp3")):
        path = os.path.join(folder, db_name)
        if os.path.exists(path):
            db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
            poems += [(clip(r), (r[1] or "").split(BREAK if db_name == "velmora_v3.db" else "#"))
                      for r in db.execute(sql)]
            db.close()
    for name, lines in poems:
        got = starts.get(name)
        if not err.check(got is not None, f"clip_lines.txt: no line starts for {name}"):
            continue
        err.check(len(got) == len(lines) and got == sorted(got) and all(s >= 0 for s in got),
                  f"clip_lines.txt: {name} needs {len(lines)} starts in order, has {got[:5]}…")


def count_clips(folder):
    n = 0
    for root, _, fs in os.walk(folder):
        rel = os.path.relpath(root, folder)
        for f in fs:
            if f.endswith(".mp3") and (rel in ("game120_shi", "gushici") or
                                       f.startswith(("game401_shi_", "game51_shi_"))):
                n += 1
    return n


def check_pinyin(folder, err):
    """Each reader poem is spelled line by line, one syllable per character ("||" over a mark)."""
    for db_name, sql, cut in (("velmora_v3.db", "SELECT D_ID, D_SHI FROM t_shi", BREAK),
                              ("gushici.db", "SELECT id, d_content FROM t_shici", "#")):
        path = os.path.join(folder, db_name)
        if not os.path.exists(path):
            continue
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        if not columns(db, "t_pinyin") >= {"id", "d_pinyin"}:
            err(f"{db_name}: no readers' pinyin table t_pinyin (id, d_pinyin)")
            continue
        spelled = dict(db.execute("SELECT id, d_pinyin FROM t_pinyin"))
        for pid, text in db.execute(sql):
            where = f"{db_name}: t_pinyin of poem {pid}"
            if pid not in spelled:
                err(f"{where} is missing")
                continue
            lines, spelled_lines = (text or "").split(cut), spelled[pid].split("#")
            if len(lines) != len(spelled_lines):
                err(f"{where}: {len(spelled_lines)} lines for a text of {len(lines)}")
                continue
            for n, (line, syllables) in enumerate(zip(lines, spelled_lines), 1):
                count = len(syllables.split(" ")) if syllables else 0
                err.check(count == len(line), f"{where}: line {n} has {count} syllables for {len(line)} characters")


def check_shelf_table(folder, err):
    """Every shelf text opens a poem its collection holds, volume by volume in order."""
    path = os.path.join(folder, "gushici.db")
    if not os.path.exists(os.path.join(folder, "velmora_v3.db")) or not os.path.exists(path):
        return 0
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    if "d_poem_id" not in columns(db, "t_shelf"):
        err("gushici.db: no shelf table t_shelf")
        return 0
    db.execute("ATTACH DATABASE ? AS a", (f"file:{os.path.join(folder, 'velmora_v3.db')}?mode=ro",))
    held = {("ancient", i) for (i,) in db.execute("SELECT id FROM t_shici")}
    held |= {("anthology", i) for (i,) in db.execute("SELECT D_ID FROM a.t_shi")}
    rows = db.execute("SELECT d_volume, d_position, d_title, d_collection, d_poem_id, d_also_collection, "
                      "d_also_id FROM t_shelf ORDER BY d_volume, d_position").fetchall()
    for volume, position, title, collection, pid, also, also_id in rows:
        where = f"gushici.db: shelf volume {volume} text {position} {title}"
        err.check(1 <= volume <= 18, f"{where}: no such volume")
        err.check((collection, pid) in held, f"{where}: opens {collection} {pid}, which is not there")
        err.check(not also or (also, also_id) in held, f"{where}: its twin {also} {also_id} is not there")
    return len(rows)


def validate(folder, names=NAMES):
    err = Report()
    files, keys = load_names(names)
    for rel in files:
        check_file(folder, rel, err)
    strings = {}
    plist = os.path.join(folder, "strings.plist")
    if os.path.exists(plist):
        with open(plist, "rb") as f:
            try:
                strings = plistlib.load(f)
            except Exception as e:  # noqa: BLE001 - any parse failure is a finding
                err(f"strings.plist does not parse: {e}")
        if not isinstance(strings, dict) or not all(isinstance(v, str) for v in strings.values()):
            err("strings.plist must be one dict of strings")
            strings = {}
        for k in keys:
            err.check(strings.get(k, "") != "", f"strings.plist: missing or empty key {k}")
        check_strings(strings, err)
    poems = check_anthology(folder, err)
    ancient, clips = check_gushici(folder, err)
    check_glyphs(folder, err)
    for rel in clips:
        check_file(folder, rel, err)
    # The row clips of the shelf's poems after the games' own (theirs are in the names list).
    for prefix, key, own in (("game401_shi", "game401_count", QUIZ), ("game51_shi", "game51_count", TRAINER)):
        count = strings.get(key, str(own))
        for n in range(own + 1, (int(count) if count.isdigit() else own) + 1):
            for row in TRAINER_ROWS:
                check_file(folder, f"{prefix}_{n}_{row}.mp3", err)
    check_line_starts(folder, err)
    check_pinyin(folder, err)
    shelf = check_shelf_table(folder, err)
    check_modes(folder, err)
    counts = {
        "anthology poems": poems, "second-collection poems": ancient,
        "shelf texts": shelf, "clips": count_clips(folder),
        "pictures": sum(1 for f in os.listdir(folder) if f.endswith(".png")) if os.path.isdir(folder) else 0,
        "text keys": len(strings),
    }
    return err.errors, counts


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("folder")
    ap.add_argument("--names", default=NAMES)
    args = ap.parse_args(argv)
    errors, counts = validate(args.folder, args.names)
    for e in errors[:200]:
        print(f"error: {e}")
    if len(errors) > 200:
        print(f"… and {len(errors) - 200} more")
    print(", ".join(f"{v} {k}" for k, v in counts.items()))
    print(f"resources: {0 if errors else 1} passed, {1 if errors else 0} failed")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
