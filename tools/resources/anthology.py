"""velmora_v3.db: the three hundred Tang poems of the chinese-poetry package, cleaned,
with our own introductions and biographies where content/anthology/ has them."""
import json
import os
import re

import anthology_clean as clean
import curated
from common import CONTENT_DIR, NODE_MODULES, ContentError, opencc_t2s, write_sqlite
import search_index

PACKAGE = os.path.join(NODE_MODULES, "chinese-poetry", "dist")
POEMS = os.path.join(PACKAGE, "mengxue", "tangshisanbaishou.json")
AUTHORS = os.path.join(PACKAGE, "quantangshi", "authors.tang.json")
TAGGED = os.path.join(PACKAGE, "quantangshi", "唐诗三百首.json")
KINDS = os.path.join(CONTENT_DIR, "anthology", "kinds.txt")
LABELS = os.path.join(CONTENT_DIR, "anthology", "intro_labels.txt")
ALIASES = os.path.join(CONTENT_DIR, "anthology", "author_aliases.txt")

BREAK = "\\r\\n"  # the four characters the reader turns into line breaks
NOTE = re.compile(r"[(（][^()（）]*[)）]")
ASCII_MARKS = str.maketrans({",": "，", "?": "？", "!": "！", ":": "：", ";": "；"})
BIO_MIN = 120  # characters of a package biography quoted at least, ended at a sentence end
NOT_THEMES = {"唐诗三百首", "隋・唐・五代", "乐府"}


class Sources:
    """Where the anthology's inputs are; tests point it at small fixtures."""

    def __init__(self, **paths):
        self.poems, self.authors, self.tagged = POEMS, AUTHORS, TAGGED
        self.kinds, self.labels, self.aliases = KINDS, LABELS, ALIASES
        self.cleaning, self.tags, self.texts = clean.CLEANING, clean.TAGS, clean.TEXTS
        self.intros_dir, self.poets = curated.INTROS_DIR, curated.POETS
        for name, path in paths.items():
            if not hasattr(self, name):
                raise TypeError(f"no anthology input '{name}'")
            setattr(self, name, path)

    def files(self):
        return [self.poems, self.authors, self.tagged, self.kinds, self.labels, self.aliases,
                self.cleaning, self.tags, self.texts] + curated.input_files(self.intros_dir, self.poets)


def input_files():
    return Sources().files()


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
    """Couplets without the package's variant notes; the notes are returned apart, each
    as (note, the paragraph it follows). A paragraph break inside a note's parenthesis
    falls within one note ("回樂", "一作：回樂"); white space there parts two notes."""
    joined = "\x00".join(paragraphs)
    notes = []
    for m in NOTE.finditer(joined):
        note = m.group(0)[1:-1].replace("\x00", "").strip().translate(ASCII_MARKS)
        before = joined[:m.start()].rsplit("\x00", 1)[-1]
        if note:
            notes.append((note, re.sub(r"\s+", "", NOTE.sub("", before)).translate(ASCII_MARKS)))
    body = NOTE.sub("", joined)
    lines = [re.sub(r"\s+", "", p).translate(ASCII_MARKS) for p in body.split("\x00")]
    return [l for l in lines if l], notes


def load(state_dir, src=None):
    """Returns (kinds [(num, name)], poems [dict]) in simplified characters."""
    src = src or Sources()
    with open(src.poems, encoding="utf-8") as f:
        book = json.load(f)
    with open(src.authors, encoding="utf-8") as f:
        authors = json.load(f)
    with open(src.tagged, encoding="utf-8") as f:
        tagged = json.load(f)
    kind_text = {}
    for name, text, n in read_colon_file(src.kinds):
        if text[-1] != "。" or any(c in text[:-1] for c in "。！？"):
            raise ContentError(src.kinds, n, "explain the verse form in one sentence")
        kind_text[name] = text
    labels = {name: text for name, text, _ in read_colon_file(src.labels)}
    rules = clean.load_cleaning(src.cleaning)
    tag_rules = clean.load_tags(src.tags)
    text_changes = clean.load_texts(src.texts)
    intros, poet_bios = curated.load(src.intros_dir, src.poets)

    raw = []
    for group in book["content"]:
        for p in group["content"]:
            lines, notes = clean_lines(p["paragraphs"])
            raw.append((group["type"], p["chapter"], p["author"], lines, notes))
    bios = {}
    for a in authors:
        bios.setdefault(a["name"], a.get("desc") or "")
    for name, filed_as, _ in read_colon_file(src.aliases):
        bios[name] = bios.get(filed_as, "")
    tags_by_line, tags_by_title = {}, {}
    for t in tagged:
        if t.get("paragraphs"):
            tags_by_line.setdefault((t["author"], han_key(t["paragraphs"][0])), t.get("tags", []))
        tags_by_title.setdefault((t["author"], t["title"]), t.get("tags", []))

    def tags_of(title, author, lines):
        return tags_by_line.get((author, han_key(lines[0]))) or tags_by_title.get((author, title), [])

    # One opencc run for every text that reaches the database.
    texts = []
    for kind, title, author, lines, notes in raw:
        texts += [kind, title, author, bios.get(author, "")] + lines + [t for n in notes for t in n] \
            + tags_of(title, author, lines)
    converted = dict(zip(texts, opencc_t2s(texts, state_dir)))

    def simple(t):
        return clean.apply_rules(clean.drop_editor_brackets(converted[t]), rules["every text"])

    kinds, poems, seen = [], [], set()
    for number, (kind, title, author, lines, notes) in enumerate(raw, 1):
        kname = simple(kind)
        if kname not in kind_text:
            raise ContentError(src.kinds, 0, f"no explanation for the verse form '{kname}'")
        if not kinds or kinds[-1][1] != kname:
            if any(k[1] == kname for k in kinds):
                raise ContentError(src.poems, 0, f"verse form '{kname}' is not contiguous")
            kinds.append((len(kinds) + 1, kname))
        heading, name = simple(title), simple(author)
        seen |= {(heading, name), (heading, name, kname)}
        body, std_notes = clean.standard_text(clean.couplets([simple(l) for l in lines]),
                                              clean.for_poem(text_changes, heading, name, kname) or [],
                                              src.texts)
        if name in poet_bios:
            bio = poet_bios[name][0]
        else:
            bio = clean.whole_sentences(clean.clean_biography(converted[bios.get(author, "")], rules),
                                        BIO_MIN)
        theme = tag_rules.themes((heading, name, kname), [simple(t) for t in tags_of(title, author, lines)],
                                 skip=set(kind_text) | NOT_THEMES)
        placed = clean.variant_notes([(simple(n), simple(c)) for n, c in notes], rules["variant notes"],
                                     src.cleaning)
        clean.check_variants(f"{heading}（{name}）", body, placed, src.cleaning)
        variants = list(dict.fromkeys([n for n, _ in placed] + std_notes))
        own = intros.get((kname, heading, name))
        intro = [labels["poem"] + own[0]] if own else []
        intro.append(labels["author"] + name + "：" + (bio or labels["no_bio"]))
        intro.append(labels["kind"] + kind_text[kname])
        if theme:
            intro.append(labels["themes"] + "、".join(theme))
        if variants:
            intro.append(labels["variants"] + "；".join(variants) + "。")
        poems.append({
            "D_ID": number, "D_TITLE": heading, "D_AUTHOR": name,
            "D_KIND": kname, "D_KIND_ID": kinds[-1][0],
            "lines": body, "D_INTROSHI": BREAK.join(intro), "own_intro": bool(own), "notes": variants,
        })
    for changed, edits in text_changes.items():
        if changed not in seen:
            raise ContentError(src.texts, edits[0][2] if edits else 0,
                               f"no poem '{' | '.join(changed)}' in the anthology")
    for key in tag_rules.poems:
        if key not in seen:
            raise ContentError(src.tags, 0, f"no poem '{' | '.join(key)}' in the anthology")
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


def write_db(path, kinds, poems, more=None):
    """`more(db)`, when given, adds the tables other builders keep beside the poems."""
    def fill(db):
        db.executemany("INSERT INTO t_kind VALUES (?, ?)", kinds)
        db.executemany("INSERT INTO t_shi VALUES (?, ?, ?, ?, ?, ?, ?)", [
            (p["D_ID"], p["D_TITLE"], p["D_AUTHOR"], p["D_KIND"], p["D_KIND_ID"],
             BREAK.join(p["lines"]), p["D_INTROSHI"]) for p in poems])
        write_index(db)
        if more:
            more(db)

    write_sqlite(path, SCHEMA, fill)
