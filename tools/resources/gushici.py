"""gushici.db: the second collection, written by us in content/gushici/."""
import os
import re

from common import CONTENT_DIR, ContentError, text_lines, write_sqlite
import search_index

ROOT = os.path.join(CONTENT_DIR, "gushici")
POEM_FIELDS = ("title", "author", "dynasty", "filename", "content")
POEM_SECTIONS = ("yiwen", "zhushi", "shangxi")
FILENAME = re.compile(r"^[a-z0-9_]+$")
PARAGRAPH = "##"


def input_files():
    out = []
    for sub in ("poems", "authors"):
        d = os.path.join(ROOT, sub)
        if os.path.isdir(d):
            out += [os.path.join(d, f) for f in sorted(os.listdir(d)) if f.endswith(".txt")]
    return out


def parse(path, fields, sections, optional=()):
    """'name: value' header lines, then '[section]' blocks of free text."""
    values, texts, section, line_of = {}, {}, None, {}
    lines = text_lines(path)
    for n, raw in enumerate(lines, 1):
        line = raw.rstrip("\r").rstrip()
        m = re.match(r"^\[([a-z]+)\]$", line.strip())
        if m:
            section = m.group(1)
            if section not in sections:
                raise ContentError(path, n, f"unknown section [{section}]")
            if section in texts:
                raise ContentError(path, n, f"section [{section}] appears twice")
            texts[section], line_of[section] = [], n
            continue
        if section is not None:
            texts[section].append(line.strip())
            continue
        if not line.strip():
            continue
        if ":" not in line:
            raise ContentError(path, n, "expected 'name: value' before the first [section]")
        name, value = (s.strip() for s in line.split(":", 1))
        if name not in fields:
            raise ContentError(path, n, f"unknown field '{name}'")
        if name in values:
            raise ContentError(path, n, f"field '{name}' appears twice")
        values[name], line_of[name] = value, n
    for name in fields:
        if name not in values:
            raise ContentError(path, len(lines), f"missing field '{name}'")
        if not values[name] and name not in optional:
            raise ContentError(path, line_of[name], f"field '{name}' is empty")
    for s in sections:
        body = "\n".join(texts.get(s, [])).strip()
        if not body:
            raise ContentError(path, line_of.get(s, len(lines)), f"section [{s}] is missing or empty")
        values[s] = re.sub(r"\n{3,}", "\n\n", body)
    return values, line_of


def load():
    """Returns (poems, authors) sorted by id; raises ContentError on malformed files."""
    poems, authors = [], {}
    adir = os.path.join(ROOT, "authors")
    pdir = os.path.join(ROOT, "poems")
    if os.path.isdir(adir):
        for f in sorted(os.listdir(adir)):
            if not f.endswith(".txt"):
                continue
            path = os.path.join(adir, f)
            values, line_of = parse(path, ("name", "dynasty"), ("jianjie",))
            if values["name"] + ".txt" != f:
                raise ContentError(path, line_of["name"], f"name '{values['name']}' does not match the file name")
            authors[values["name"]] = values
    seen_files = {}
    if os.path.isdir(pdir):
        for f in sorted(os.listdir(pdir)):
            if not f.endswith(".txt"):
                continue
            path = os.path.join(pdir, f)
            if not re.match(r"^\d{3}\.txt$", f):
                raise ContentError(path, 1, "poem files are named NNN.txt")
            values, line_of = parse(path, POEM_FIELDS, POEM_SECTIONS, optional=("author",))
            values["id"] = int(f[:3])
            values["path"], values["line_of"] = path, line_of
            if not FILENAME.match(values["filename"]):
                raise ContentError(path, line_of["filename"], "filename must be [a-z0-9_]+")
            if values["filename"] in seen_files:
                raise ContentError(path, line_of["filename"],
                                   f"filename '{values['filename']}' is also used by {seen_files[values['filename']]}")
            seen_files[values["filename"]] = f
            # '#' ends a verse line or a sentence of prose, '##' a paragraph.
            rows = [r for para in values["content"].split(PARAGRAPH) for r in para.split("#")]
            if any(not r.strip() for r in rows):
                raise ContentError(path, line_of["content"], "empty line between '#' marks "
                                   f"(a paragraph ends with '{PARAGRAPH}')")
            poems.append(values)
    ids = [p["id"] for p in poems]
    for want, p in zip(range(1, len(ids) + 1), poems):
        if p["id"] != want:
            raise ContentError(p["path"], 1, f"poem ids must run 1, 2, 3 … without gaps; expected {want:03d}")
    return poems, authors


def author_rows(poems, authors):
    """Authors numbered in order of their first poem; anonymous poems get none."""
    ids, rows = {}, []
    for p in poems:
        name = p["author"]
        if name and name not in ids:
            ids[name] = len(ids) + 1
            a = authors.get(name, {"dynasty": p["dynasty"], "jianjie": ""})
            rows.append((ids[name], name, a["dynasty"], a["jianjie"]))
    return ids, rows


SCHEMA = """
    CREATE TABLE t_author (id INTEGER PRIMARY KEY, d_name TEXT NOT NULL,
        d_dynasty TEXT NOT NULL, d_jianjie TEXT NOT NULL);
    CREATE TABLE t_shici (id INTEGER PRIMARY KEY, d_title TEXT NOT NULL,
        d_content TEXT NOT NULL, fk_author_id INTEGER NOT NULL,
        d_dynasty TEXT NOT NULL, d_filename TEXT NOT NULL UNIQUE,
        d_yiwen TEXT NOT NULL, d_zhushi TEXT NOT NULL, d_shangxi TEXT NOT NULL);
"""


def write_db(path, poems, authors, more=None):
    """`more(db)`, when given, adds the tables other builders keep beside the poems."""
    ids, arows = author_rows(poems, authors)

    def fill(db):
        db.executemany("INSERT INTO t_author VALUES (?, ?, ?, ?)", arows)
        db.executemany("INSERT INTO t_shici VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", [
            (p["id"], p["title"], p["content"], ids.get(p["author"], 0), p["dynasty"],
             p["filename"], p["yiwen"], p["zhushi"], p["shangxi"]) for p in poems])
        # The search's character index over author, title and verse.
        search_index.write(db, "SELECT s.id, a.d_name, s.d_title, s.d_content FROM t_shici s "
                               "LEFT JOIN t_author a ON s.fk_author_id = a.id",
                           ("author", "title", "verse"))
        if more:
            more(db)

    write_sqlite(path, SCHEMA, fill)
