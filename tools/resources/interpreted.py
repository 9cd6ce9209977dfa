"""The words of the second collection that a translation has to interpret (a 通假, a
one-way 相, a word whose old sense differs), each with a note that says the same."""
import os
import re

from common import CONTENT_DIR, ContentError, data_lines

INTERPRETED = os.path.join(CONTENT_DIR, "gushici", "interpreted.txt")
KIND_LINE = re.compile(r"^kind\s+(\S+)\s*:\s*(.+)$")
TONGJIA_KIND = "通假"


class Word:
    def __init__(self, kind, phrase, head, says, line, contains=None):
        self.kind, self.phrase, self.head, self.says, self.line = kind, phrase, head, says, line
        # For a 通假 of tongjia.txt: the note's head is any word of the phrase that holds this.
        self.contains = contains

    def fits(self, head, body):
        if self.says not in body:
            return False
        if self.contains:
            return self.contains in head and (head in self.phrase or self.phrase in head)
        return head == self.head


def load(path=INTERPRETED):
    """(kinds {name: what it is}, [Word])."""
    kinds, words = {}, []
    for n, line in data_lines(path):
        m = KIND_LINE.match(line)
        if m:
            kinds[m.group(1)] = m.group(2)
            continue
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 4 or not all(parts):
            raise ContentError(path, n, "expected 'KIND | PHRASE | HEAD OF THE NOTE | WHAT THE NOTE SAYS'")
        kind, phrase, head, says = parts
        if kind not in kinds:
            raise ContentError(path, n, f"'{kind}' is no kind of this file ({', '.join(kinds) or 'none stated'})")
        if not set(head) & set(phrase):
            raise ContentError(path, n, f"the note's head '{head}' shares nothing with '{phrase}'")
        words.append(Word(kind, phrase, head, says, n))
    if TONGJIA_KIND not in kinds:
        raise ContentError(path, 0, f"the kind '{TONGJIA_KIND}' is not stated")
    return kinds, words


def notes_of(zhushi):
    """[(head, whole note)] of a page's notes ('HEAD：what it means')."""
    out = []
    for line in zhushi.split("\n"):
        head, colon, _ = line.partition("：")
        if colon:
            out.append((head.strip(), line))
    return out


def check(poems, words, tongjia_entries, path=INTERPRETED):
    """poems: the collection's poems (title, content, zhushi, path, line_of). Raises
    ContentError listing every interpreted word without a note, and on a line here that
    is in no poem."""
    from_tongjia = [Word(TONGJIA_KIND, e.phrase, e.char, f"“{e.stands_for}”", e.line, contains=e.char)
                    for e in tongjia_entries]
    used, missing = set(), []
    for p in poems:
        text = p["title"] + "。" + p["content"].replace("#", "")
        notes = notes_of(p["zhushi"])
        taken = set()
        for w in words + from_tongjia:
            if w.phrase not in text:
                continue
            used.add(id(w))
            free = [i for i, (head, body) in enumerate(notes) if i not in taken and w.fits(head, body)]
            if free:
                taken.add(free[0])
            else:
                missing.append(f"{os.path.basename(p['path'])} {p['title']}: {w.kind} “{w.phrase}” has no note "
                               f"{'on ' + w.head if not w.contains else 'of its own on ' + w.head} saying "
                               f"{w.says if w.says.startswith('“') else '“' + w.says + '”'}")
    stale = [w for w in words if id(w) not in used]
    if stale:
        raise ContentError(path, stale[0].line, f"“{stale[0].phrase}” is in no poem of the collection")
    if missing:
        raise ContentError(path, 0, f"{len(missing)} interpreted words without a note:\n  " + "\n  ".join(missing))
