"""velmora_v3.db: the three hundred Tang poems of the chinese-poetry package."""
import json
import os
import re

from common import CONTENT_DIR, NODE_MODULES, ContentError, opencc_t2s, write_sqlite
import search_index

PACKAGE = os.path.join(NODE_MODULES, "chinese-poetry", "dist")
POEMS = os.path.join(PACKAGE, "mengxue", "tangshisanbaishou.json")
AUTHORS = os.path.join(PACKAGE, "quantangshi", "authors.tang.json")
TAGGED = os.path.join(PACKAGE, "quantangshi", "唐诗三百首.json")
KINDS = os.path.join(CONTENT_DIR, "anthology", "kinds.txt")
LABELS = os.path.join(CONTENT_DIR, "anthology", "intro_labels.txt")
ALIASES = os.path.join(CONTENT_DIR, "anthology", "author_aliases.txt")
INPUTS = [POEMS, AUTHORS, TAGGED, KINDS, LABELS, ALIASES]

BREAK = "\\r\\n"  # the four characters the reader turns into line breaks
NOTE = re.compile(r"[(（][^()（）]*[)）]")
ASCII_MARKS = str.maketrans({",": "，", "?": "？", "!": "！", ":": "：", ";": "；"})
BIO_MIN = 120  # characters of biography quoted at least, ended at a full stop


def read_colon_file(path):
    """name: value lines, '#' comments; returns an ordered list of (name, value, line)."""
    out = []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if ":" not in line:
                raise ContentError(path, n, "expected 'name: text'")
            name, value = line.split(":", 1)
            if not name.strip() or not value.strip():
                raise ContentError(path, n, "empty name or text")
            out.append((name.strip(), value.strip(), n))
    return out


def han_key(text):
    return re.sub(r"[^\u4e00-\u9fff]", "", text)[:10]


def clean_lines(paragraphs):
    """Couplets without the package's variant notes; the notes are returned apart."""
    joined = "\x00".join(paragraphs)
    notes = [re.sub(r"\s+", "", n[1:-1]) for n in NOTE.findall(joined)]
    body = NOTE.sub("", joined)
    lines = [re.sub(r"\s+", "", p).translate(ASCII_MARKS) for p in body.split("\x00")]
    return [l for l in lines if l], [n for n in notes if n]


def short_bio(desc):
    """The opening of the package's biography, ended at a full stop outside quotes."""
    out, depth = "", 0
    for ch in desc or "":
        out += ch
        depth += {"“": 1, "「": 1, "”": -1, "」": -1}.get(ch, 0)
        if ch == "。" and depth <= 0 and len(out) >= BIO_MIN:
            break
        if ch in "”」" and depth <= 0 and out[-2:-1] == "。" and len(out) >= BIO_MIN:
            break
    return out


def themes(tags, kind_names):
    skip = set(kind_names) | {"唐诗三百首", "隋・唐・五代", "乐府"}
    out = []
    for t in tags:
        if t in skip or t.endswith("辞") or "年级" in t or "册" in t or "古诗" in t or t in out:
            continue
        out.append(t)
    return out


def load(state_dir):
    """Returns (kinds [(num, name)], poems [dict]) in simplified characters."""
    with open(POEMS, encoding="utf-8") as f:
        book = json.load(f)
    with open(AUTHORS, encoding="utf-8") as f:
        authors = json.load(f)
    with open(TAGGED, encoding="utf-8") as f:
        tagged = json.load(f)
    kind_text = {name: (text, n) for name, text, n in read_colon_file(KINDS)}
    labels = {name: text for name, text, _ in read_colon_file(LABELS)}

    raw = []
    for group in book["content"]:
        for p in group["content"]:
            lines, notes = clean_lines(p["paragraphs"])
            raw.append((group["type"], p["chapter"], p["author"], lines, notes))
    bios = {}
    for a in authors:
        bios.setdefault(a["name"], a.get("desc") or "")
    for name, filed_as, _ in read_colon_file(ALIASES):
        bios[name] = bios.get(filed_as, "")
    tags_by_line, tags_by_title = {}, {}
    for t in tagged:
        if t.get("paragraphs"):
            tags_by_line.setdefault((t["author"], han_key(t["paragraphs"][0])), t.get("tags", []))
        tags_by_title.setdefault((t["author"], t["title"]), t.get("tags", []))

    # One opencc run for every text that reaches the database.
    texts = []
    for kind, title, author, lines, notes in raw:
        texts += [kind, title, author, short_bio(bios.get(author, ""))] + lines + notes
        tags = tags_by_line.get((author, han_key(lines[0]))) or tags_by_title.get((author, title), [])
        texts += tags
    simple = dict(zip(texts, opencc_t2s(texts, state_dir)))

    kinds, poems = [], []
    for number, (kind, title, author, lines, notes) in enumerate(raw, 1):
        kname = simple[kind]
        if kname not in kind_text:
            raise ContentError(KINDS, 0, f"no explanation for the verse form '{kname}'")
        if not kinds or kinds[-1][1] != kname:
            if any(k[1] == kname for k in kinds):
                raise ContentError(POEMS, 0, f"verse form '{kname}' is not contiguous")
            kinds.append((len(kinds) + 1, kname))
        tags = tags_by_line.get((author, han_key(lines[0]))) or tags_by_title.get((author, title), [])
        bio = simple[short_bio(bios.get(author, ""))] or labels["no_bio"]
        kind_names = [k for k in kind_text]
        theme = themes([simple[t] for t in tags], kind_names)
        intro = [labels["kind"] + kname + "：" + kind_text[kname][0],
                 labels["author"] + simple[author] + "：" + bio]
        if theme:
            intro.append(labels["themes"] + "、".join(theme))
        if notes:
            intro.append(labels["variants"] + "；".join(simple[n] for n in notes))
        poems.append({
            "D_ID": number, "D_TITLE": simple[title], "D_AUTHOR": simple[author],
            "D_KIND": kname, "D_KIND_ID": kinds[-1][0],
            "lines": [simple[l] for l in lines],
            "D_INTROSHI": BREAK.join(intro),
        })
    return kinds, poems


SCHEMA = """
    CREATE TABLE t_kind (D_NUM INTEGER PRIMARY KEY, D_KIND TEXT NOT NULL);
    CREATE TABLE t_shi (D_ID INTEGER PRIMARY KEY, D_TITLE TEXT NOT NULL,
        D_AUTHOR TEXT NOT NULL, D_KIND TEXT NOT NULL,
        D_KIND_ID INTEGER NOT NULL REFERENCES t_kind(D_NUM),
        D_SHI TEXT NOT NULL, D_INTROSHI TEXT NOT NULL);
    -- The result list's columns in poem order: a search without a verse
    -- reads this instead of every poem's text and introduction.
    CREATE INDEX i_shi_list ON t_shi (D_ID, D_TITLE, D_AUTHOR, D_KIND, D_KIND_ID);
"""


def write_index(db):
    """The search's character index over the poems' author, title and verse, and their kinds."""
    search_index.write(db, "SELECT D_ID, D_AUTHOR, D_TITLE, D_SHI, D_KIND_ID FROM t_shi",
                       ("author", "title", "verse"), ("kind",))


def write_db(path, kinds, poems):
    def fill(db):
        db.executemany("INSERT INTO t_kind VALUES (?, ?)", kinds)
        db.executemany("INSERT INTO t_shi VALUES (?, ?, ?, ?, ?, ?, ?)", [
            (p["D_ID"], p["D_TITLE"], p["D_AUTHOR"], p["D_KIND"], p["D_KIND_ID"],
             BREAK.join(p["lines"]), p["D_INTROSHI"]) for p in poems])
        write_index(db)

    write_sqlite(path, SCHEMA, fill)
