"""The readers' pinyin: each poem's lines as the trainer spells its rows (the same
readings and corrections), stored beside the collection's texts."""
from strings_plist import piece_line

SCHEMA = """
    -- Poem id: the syllables of each line as the text shows it, "#" between
    -- lines, a space between syllables and "||" over a mark.
    CREATE TABLE t_pinyin (id INTEGER PRIMARY KEY, d_pinyin TEXT NOT NULL);
"""


def by_line(pairs, lines):
    """`pairs` read "".join(lines) (or the lines with one separator between each):
    the syllables of each line."""
    out, pos = [], 0
    for n, line in enumerate(lines):
        if n and pos < len(pairs) and pairs[pos][0] == "\n":
            pos += 1
        piece = pairs[pos: pos + len(line)]
        if "".join(ch for ch, _ in piece) != line:
            raise ValueError(f"the readings do not follow line {n + 1} '{line}'")
        out.append(piece_line(piece))
        pos += len(line)
    return "#".join(out)


def write(db, rows):
    """rows: (poem id, by_line text)."""
    db.executescript(SCHEMA)
    db.executemany("INSERT INTO t_pinyin VALUES (?, ?)", rows)
