"""The textbook list (content/shelf/textbooks.txt) and how its entries find their texts.

An entry names a text by title and author as the textbook prints them. It opens
the second collection's text where that has it (it carries the translation,
notes and appreciation), else the anthology's. Within a collection the title
matches exactly; failing that, the title without its trailing note in full-width
brackets matches the one text of that author whose title is the same without
its note, so 浣溪沙 finds 浣溪沙（一曲新词酒一杯） and 采薇（节选） finds 采薇; a title
whose note names the poem (绝句（迟日江山丽）) matches only exactly.
The anthology writes 回乡偶书·其一 where the second collection writes
回乡偶书（其一）; its titles are read in that form."""
import os
import re

from common import CONTENT_DIR, ContentError, text_lines

LIST = os.path.join(CONTENT_DIR, "shelf", "textbooks.txt")
VOLUMES = tuple(f"{g}年级{h}" for g in "一二三四五六七八九" for h in "上下")
NOTE = re.compile(r"（[^（）]*）$")
EXCERPT = "（节选）"
ANTHOLOGY_PART = re.compile(r"^(.+?)·(.+)$")


class Entry:
    def __init__(self, volume, unit, title, author, dynasty, line):
        self.volume, self.unit, self.title = volume, unit, title
        self.author, self.dynasty, self.line = author, dynasty, line


def parse(path=LIST):
    """[(volume, [Entry])] in the file's order; raises ContentError on a malformed line."""
    volumes, seen = [], set()
    lines = text_lines(path)
    for n, raw in enumerate(lines, 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("=="):
            name = line[2:].strip()
            want = VOLUMES[len(volumes)] if len(volumes) < len(VOLUMES) else None
            if name != want:
                raise ContentError(path, n, f"volume '{name}' out of order; expected '{want or 'no more'}'")
            volumes.append((name, []))
            continue
        if not volumes:
            raise ContentError(path, n, "a text before the first '== VOLUME' line")
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 4:
            raise ContentError(path, n, f"expected 'UNIT | TITLE | AUTHOR | DYNASTY', found {len(parts)} fields")
        unit, title, author, dynasty = parts
        for name, value in (("title", title), ("author", author), ("dynasty", dynasty)):
            if not value:
                raise ContentError(path, n, f"empty {name}")
        key = (volumes[-1][0], title, author)
        if key in seen:
            raise ContentError(path, n, f"'{title}' by {author} is listed twice in {volumes[-1][0]}")
        seen.add(key)
        volumes[-1][1].append(Entry(volumes[-1][0], unit, title, author, dynasty, n))
    if len(volumes) != len(VOLUMES):
        raise ContentError(path, len(lines), f"{len(volumes)} volumes; expected all {len(VOLUMES)}")
    return volumes


def base_title(title):
    return NOTE.sub("", title)


def anthology_title(title):
    """回乡偶书·其一 -> 回乡偶书（其一）."""
    m = ANTHOLOGY_PART.match(title)
    return f"{m.group(1)}（{m.group(2)}）" if m else title


def author_fits(entry, author, dynasty):
    # An anonymous text (a folk song, the Book of Songs) is filed without an author;
    # the book names its source (汉乐府, 北朝民歌, 《诗经》) where a poet would stand.
    if author:
        return author == entry.author
    return dynasty == entry.dynasty


def candidates(entry, texts):
    """texts: [(id, title, author, dynasty)] of one collection; the ids the entry names."""
    mine = [t for t in texts if author_fits(entry, t[2], t[3])]
    exact = [t[0] for t in mine if t[1] == entry.title]
    if exact or entry.title not in (base_title(entry.title), base_title(entry.title) + EXCERPT):
        return exact
    return [t[0] for t in mine if base_title(t[1]) == base_title(entry.title)]


def resolve(volumes, gushici, anthology, path=LIST):
    """{entry line: ("gushici" | "anthology", id)}; raises ContentError on an entry that
    names no text or several. gushici and anthology: [(id, title, author, dynasty)]."""
    anthology = [(i, anthology_title(t), a, "唐") for i, t, a, _ in anthology]
    out = {}
    for _, entries in volumes:
        for e in entries:
            for name, texts in (("gushici", gushici), ("anthology", anthology)):
                ids = candidates(e, texts)
                if len(ids) > 1:
                    raise ContentError(path, e.line, f"'{e.title}' by {e.author} names {len(ids)} texts of "
                                       f"the {name} collection (ids {', '.join(map(str, ids))}); "
                                       "add the first line in brackets to the title")
                if ids:
                    out[e.line] = (name, ids[0])
                    break
            else:
                raise ContentError(path, e.line, f"'{e.title}' by {e.author} is in neither collection")
    return out
