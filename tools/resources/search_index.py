"""The character index of a content database (table t_search_gram), which the
app's search reads so that a "contains" criterion need not scan every row.

Per field and gram, the ascending ids of the rows whose field holds the gram.
A gram is one character (its code point), two in a row
((first + 1) << 21 | second) or two with one character between them
(1 << 42 | (first + 1) << 21 | second, for a "_" typed between two
characters), ASCII letters folded to lower case as SQLite's LIKE folds them; a
number field keeps its value as the gram; field "all", gram 0, lists every
row; field "format", gram 1 (no ids) says the index holds the grams across a
character. The ids are stored as gaps, each a LEB128 varint.
"""

TABLE = "t_search_gram"
SCHEMA = """
    CREATE TABLE t_search_gram (field TEXT NOT NULL, gram INTEGER NOT NULL,
        ids BLOB NOT NULL, PRIMARY KEY (field, gram)) WITHOUT ROWID;
"""
PAIR_SHIFT = 21
ACROSS_BIT = 1 << 42
FORMAT_ACROSS = ("format", 1)


def fold(ch):
    o = ord(ch)
    return o + 32 if 65 <= o <= 90 else o


def grams(text):
    """Every gram of a text: its characters, its pairs of neighbours and its
    pairs one character apart."""
    codes = [fold(c) for c in text]
    out = set(codes)
    out.update(((a + 1) << PAIR_SHIFT) | b for a, b in zip(codes, codes[1:]))
    out.update(ACROSS_BIT | ((a + 1) << PAIR_SHIFT) | b for a, b in zip(codes, codes[2:]))
    return out


def encode(ids):
    out, last = bytearray(), 0
    for i in ids:
        gap = i - last
        last = i
        while gap >= 0x80:
            out.append((gap & 0x7F) | 0x80)
            gap >>= 7
        out.append(gap)
    return bytes(out)


def write(db, select, text_fields, number_fields=()):
    """Fills the index from `select`, a statement giving the row id, then one
    column per text field, then one per number field (NULLs hold nothing)."""
    db.executescript(SCHEMA)
    postings = {}
    every = []
    for row in db.execute(select):
        rid = row[0]
        if not isinstance(rid, int) or rid < 0:
            raise ValueError("row ids must be non-negative integers: %r" % (rid,))
        every.append(rid)
        texts = row[1:1 + len(text_fields)]
        numbers = row[1 + len(text_fields):]
        for field, text in zip(text_fields, texts):
            if text is None:
                continue
            for g in grams(str(text)):
                postings.setdefault((field, g), []).append(rid)
        for field, number in zip(number_fields, numbers):
            if number is not None:
                postings.setdefault((field, int(number)), []).append(rid)
    postings[("all", 0)] = every
    postings[FORMAT_ACROSS] = []
    db.executemany("INSERT INTO t_search_gram VALUES (?, ?, ?)",
                   ((f, g, encode(sorted(ids))) for (f, g), ids in postings.items()))
