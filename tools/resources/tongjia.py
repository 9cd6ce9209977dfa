"""Characters read as the character they stand for (通假), and the check that the
notes saying "X通“Y”" or "X：同“Y”" and the readings agree."""
import os
import re

from common import CONTENT_DIR, ContentError, data_lines
from syllables import CONTEXT, is_han, spoken_ok

TONGJIA = os.path.join(CONTENT_DIR, "pinyin", "tongjia.txt")
# "X通“Y”", "X：同“Y”", "X，同“Y”"; "一说通“Y”" is another opinion, not the reading.
NOTE = re.compile(r"([\u3400-\u9fff]+)[：，]?(?<!一说)[通同]“([\u3400-\u9fff]+)”")


class Entry:
    def __init__(self, phrase, char, stands_for, syllable, reason, line):
        self.phrase, self.char, self.stands_for = phrase, char, stands_for
        self.syllable, self.reason, self.line = syllable, reason, line


def load(path=TONGJIA, particles=None):
    out = []
    for n, line in data_lines(path):
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 4 or not all(parts):
            raise ContentError(path, n, "expected 'PHRASE | X=Y | syllable | reason'")
        phrase, pair, syllable, reason = parts
        x, eq, y = pair.partition("=")
        if not eq or len(x) != 1 or len(y) != 1 or not is_han(x) or not is_han(y) or x == y:
            raise ContentError(path, n, f"'{pair}': expected a character, '=', the character it stands for")
        if not all(is_han(c) for c in phrase) or phrase.count(x) != 1:
            raise ContentError(path, n, f"'{x}' is not once in the phrase '{phrase}'")
        if not spoken_ok(x, syllable, particles or {}):
            raise ContentError(path, n, f"'{syllable}' is not a tone-marked pinyin syllable")
        if len(reason) < 8:
            raise ContentError(path, n, f"'{phrase} | {pair}' gives no reason")
        out.append(Entry(phrase, x, y, syllable, reason, n))
    return out


def corrections(entries):
    """The entries as phrase rules of corrections.txt: {phrase: syllables}, the
    characters other than X left to their context."""
    out = {}
    for e in entries:
        syllables = out.setdefault(e.phrase, [CONTEXT] * len(e.phrase))
        syllables[e.phrase.index(e.char)] = e.syllable
    return out


def check_readings(entries, sounds_of, path=TONGJIA):
    """Each entry's syllable is a reading of the character stood for, or the line keeps
    X's own reading; sounds_of(ch) gives a character's readings."""
    for e in entries:
        if e.syllable not in sounds_of(e.stands_for) and e.syllable not in sounds_of(e.char):
            raise ContentError(path, e.line, f"{e.syllable} is a reading of neither {e.char} nor {e.stands_for}")


def notes_in(text):
    """[(X, Y)] of the 通假 notes in a text."""
    out = []
    for m in NOTE.finditer(text):
        x, y = m.group(1), m.group(2)
        if len(x) >= len(y):
            out.append((x[-len(y):], y))
    return out


def check_notes(poems, entries, sounds_of):
    """poems: [(name, [(char, syllable)] of the text, notes [(X, Y)], (path, line))].
    A note "X通“Y”" must name characters of the text, and the text must read X as Y
    somewhere, unless an entry of ours reads or keeps X for Y in that text."""
    kept = {}
    for e in entries:
        kept.setdefault((e.char, e.stands_for), []).append(e.phrase)
    for name, pairs, notes, (path, line) in poems:
        text = "".join(c for c, _ in pairs)
        for x, y in notes:
            if x == y:
                raise ContentError(path, line, f"{name}: the note {x}通“{y}” names its own character")
            at = [m.start() for m in re.finditer(re.escape(x), text)]
            if not at:
                raise ContentError(path, line, f"{name}: the note {x}通“{y}” names '{x}', "
                                               "which the text does not hold")
            if len(x) == 1 and any(p in text for p in kept.get((x, y), [])):
                continue
            read = [[pairs[i + k][1] for k in range(len(x))] for i in at]
            if not any(all(s in sounds_of(c) for s, c in zip(r, y)) for r in read):
                said = " / ".join(" ".join(r) for r in read)
                raise ContentError(path, line, f"{name}: the note {x}通“{y}” but the text reads {x} {said}; "
                                               f"read it as {y} in content/pinyin/tongjia.txt, or say there why "
                                               "it keeps its own reading")
