"""The textbook shelf: content/shelf/textbooks.txt, each entry matched to the
text of one of the two collections that it is (by title, author and text)."""
import os
import re

from common import CONTENT_DIR, ContentError, data_lines

LIST = os.path.join(CONTENT_DIR, "shelf", "textbooks.txt")
VOLUMES = [f"{grade}年级{half}" for grade in "一二三四五六七八九" for half in "上下"]
# How the collections and the textbooks write an author they do not know.
ANONYMOUS = {"", "佚名", "无名氏"}
# A title's qualifier: "（其一）", "（节选）", "·秦时明月汉时关".
QUALIFIER = re.compile(r"(（[^（）]*）|·.*)$")

SCHEMA = """
    -- The textbooks' recitation texts, volume by volume in textbook order:
    -- the text opens in `d_collection` ("anthology" or "ancient") as poem
    -- `d_poem_id`; `d_also_*` names the same text in the other collection.
    CREATE TABLE t_shelf (d_volume INTEGER NOT NULL, d_position INTEGER NOT NULL,
        d_volume_name TEXT NOT NULL, d_unit TEXT NOT NULL, d_title TEXT NOT NULL,
        d_author TEXT NOT NULL, d_dynasty TEXT NOT NULL, d_collection TEXT NOT NULL,
        d_poem_id INTEGER NOT NULL, d_also_collection TEXT NOT NULL, d_also_id INTEGER NOT NULL,
        PRIMARY KEY (d_volume, d_position));
"""


def input_files():
    return [LIST] if os.path.exists(LIST) else []


def parse(path=LIST):
    """The entries in list order: dicts of volume (1-based), position, unit, title,
    author, dynasty and line. Raises ContentError on a malformed line."""
    entries, volume, position = [], 0, 0
    for n, line in data_lines(path):
        if line.startswith("=="):
            name = line[2:].strip()
            if name not in VOLUMES:
                raise ContentError(path, n, f"unknown volume '{name}'; volumes are "
                                   f"{VOLUMES[0]} … {VOLUMES[-1]}")
            number = VOLUMES.index(name) + 1
            if number <= volume:
                raise ContentError(path, n, f"volume '{name}' comes after {VOLUMES[volume - 1]}; "
                                   "volumes run in order, each once")
            volume, position = number, 0
            continue
        if not volume:
            raise ContentError(path, n, "an entry before the first '== VOLUME' line")
        fields = [f.strip() for f in line.split("|")]
        if len(fields) != 4:
            raise ContentError(path, n, "expected 'UNIT | TITLE | AUTHOR | DYNASTY'")
        unit, title, author, dynasty = fields
        if not title or not dynasty:
            raise ContentError(path, n, "an entry needs its title and dynasty")
        position += 1
        entries.append({"volume": volume, "position": position, "unit": unit, "title": title,
                        "author": author, "dynasty": dynasty, "line": n})
    return entries


def han(text):
    """The text's words without marks, line breaks or spaces: what two copies share."""
    return "".join(ch for ch in text if "\u3400" <= ch <= "\u9fff" or "\U00020000" <= ch <= "\U0003134f")


def same_author(listed, stored):
    return listed == stored or (listed in ANONYMOUS and stored in ANONYMOUS)


def candidates(entry, texts):
    """The texts of one collection the entry names: of its author and its exact
    title; failing that, of its title with or without a qualifier."""
    own = [t for t in texts if same_author(entry["author"], t["author"])]
    exact = [t for t in own if t["title"] == entry["title"]]
    if exact:
        return exact
    bare = QUALIFIER.sub("", entry["title"])
    return [t for t in own if QUALIFIER.sub("", t["title"]) == bare]


def texts_of_anthology(poems):
    return [{"collection": "anthology", "id": p["D_ID"], "title": p["D_TITLE"],
             "author": p["D_AUTHOR"], "words": han("".join(p["lines"]))} for p in poems]


def texts_of_gushici(poems):
    return [{"collection": "ancient", "id": p["id"], "title": p["title"], "author": p["author"],
             "words": han(p["content"])} for p in poems]


def describe(found):
    return ", ".join(f"{t['collection']} {t['id']} {t['title']}" for t in found)


def match(entries, anthology_poems, gushici_poems, path=LIST):
    """The shelf's rows. A text both collections hold in the same words opens in
    the second, which has its four pages; the anthology's copy is its twin."""
    first, second = texts_of_anthology(anthology_poems), texts_of_gushici(gushici_poems)
    rows = []
    for e in entries:
        name = f"{e['title']} ({e['author'] or '佚名'})"
        in_second, in_first = candidates(e, second), candidates(e, first)
        if len(in_second) > 1:
            raise ContentError(path, e["line"], f"{name} matches {len(in_second)} texts of "
                               f"gushici.db: {describe(in_second)}")
        if in_second:
            shown = in_second[0]
            twins = [t for t in in_first if t["words"] == shown["words"]]
            twin = twins[0] if len(twins) == 1 else None
        elif len(in_first) > 1:
            raise ContentError(path, e["line"], f"{name} matches {len(in_first)} texts of "
                               f"velmora_v3.db: {describe(in_first)}")
        elif in_first:
            shown, twin = in_first[0], None
        else:
            raise ContentError(path, e["line"], f"{name} matches no text of velmora_v3.db or "
                               "gushici.db; add it to content/gushici/poems/")
        rows.append((e["volume"], e["position"], VOLUMES[e["volume"] - 1], e["unit"], e["title"],
                     e["author"], e["dynasty"], shown["collection"], shown["id"],
                     twin["collection"] if twin else "", twin["id"] if twin else 0))
    return rows


def write(db, rows):
    db.executescript(SCHEMA)
    db.executemany("INSERT INTO t_shelf VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)
