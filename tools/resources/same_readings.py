"""A verse line that two poems share (the games' poems and both collections hold
the same poems) is read the same in each: the trainer's pinyin and every clip agree."""
from common import ContentError
from metre import verse_lines


def check(poems, where):
    """poems: [(name, [(char, syllable)])]; where(i) names poem i's source (path, line)."""
    first = {}
    for i, (name, pairs) in enumerate(poems):
        for line in verse_lines(pairs):
            text = "".join(c for c, _ in line)
            said = " ".join(s for _, s in line)
            if len(text) < 4:
                continue
            j, before = first.setdefault(text, (i, said))
            if before != said:
                path, n = where(i)
                raise ContentError(path, n, f"“{text}” is read “{said}” here but “{before}” in "
                                   f"{poems[j][0]}; add a correction that reads both alike")
