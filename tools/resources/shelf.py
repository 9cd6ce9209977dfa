"""The textbook shelf table: each entry of content/shelf/textbooks.txt with the
collection's text it opens (see textbook_list.py for how an entry finds it) and
the same text in the other collection, where that holds it in the same words."""
import os
import re

from common import ContentError
import textbook_list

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
# A title's note in full-width brackets: "（其二）", "（节选）", "（迟日江山丽）".
NOTE = re.compile(r"（([^（）]*)）$")
NUMBERED = re.compile(r"^其[一二三四五六七八九十百]+$")
EXCERPT = "节选"
# The record's and the app's names of the two collections.
COLLECTION = {"gushici": "ancient", "anthology": "anthology"}


def input_files():
    return [textbook_list.LIST] if os.path.exists(textbook_list.LIST) else []


def words(text):
    """The text without marks, line breaks or spaces: what two copies of it share."""
    return "".join(ch for ch in text if "\u3400" <= ch <= "\u9fff" or "\U00020000" <= ch <= "\U0003134f")


def note(title):
    m = NOTE.search(title)
    return m.group(1) if m and m.group(1) != EXCERPT else ""


def check_same_text(entry, title, text, path):
    """A title matched without its note must still be the text the note names: another
    number of the set (其二十五 for 其三十一) or another first line is another text."""
    wanted, found = note(entry.title), note(title)
    other = (wanted and found and wanted != found) or \
        (wanted and not NUMBERED.match(wanted) and words(wanted) not in text)
    if other:
        raise ContentError(path, entry.line, f"'{entry.title}' by {entry.author} would open '{title}', "
                           "another text; add it to content/gushici/poems/")


def rows(anthology_poems, gushici_poems, path=textbook_list.LIST):
    """The table's rows; raises ContentError ('textbooks.txt:LINE: …') on an entry
    that names no text or several."""
    volumes = textbook_list.parse(path)
    second = [(p["id"], p["title"], p["author"], p["dynasty"]) for p in gushici_poems]
    first = [(p["D_ID"], p["D_TITLE"], p["D_AUTHOR"], "唐") for p in anthology_poems]
    where = textbook_list.resolve(volumes, second, first, path)
    text_of = {("gushici", p["id"]): words(p["content"]) for p in gushici_poems}
    text_of.update({("anthology", p["D_ID"]): words("".join(p["lines"])) for p in anthology_poems})
    titled = [(i, textbook_list.anthology_title(t), a, d) for i, t, a, d in first]
    title_of = {("gushici", p["id"]): p["title"] for p in gushici_poems}
    title_of.update({("anthology", i): t for i, t, _, _ in titled})
    out = []
    for number, (name, entries) in enumerate(volumes, 1):
        for position, e in enumerate(entries, 1):
            kind, ident = where[e.line]
            check_same_text(e, title_of[(kind, ident)], text_of[(kind, ident)], path)
            twin = ("", 0)
            if kind == "gushici":
                same = [i for i in textbook_list.candidates(e, titled)
                        if text_of[("anthology", i)] == text_of[(kind, ident)]]
                if len(same) == 1:
                    twin = ("anthology", same[0])
            out.append((number, position, name, e.unit, e.title, e.author, e.dynasty, COLLECTION[kind],
                        ident, twin[0], twin[1]))
    return out


def write(db, table):
    db.executescript(SCHEMA)
    db.executemany("INSERT INTO t_shelf VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", table)
