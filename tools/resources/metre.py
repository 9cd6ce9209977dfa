"""The metre check of regulated verse (绝句, 律诗, 排律): a character whose chosen
reading breaks the level/oblique pattern at a fixed place or in the rhyme, and
that has the class the place wants in a modern reading or in the rhyme books, is
flagged; every flag is decided in content/pinyin/metre.txt under its one rule."""
import os
import re

from common import CONTENT_DIR, ContentError, cached_node, data_lines, opencc_s2t
from pinyin import TONE_MARKS, is_han
import rhyme_books

DECISIONS = os.path.join(CONTENT_DIR, "pinyin", "metre.txt")
HELPER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "char_sounds.js")
LEVEL, OBLIQUE = "平", "仄"
ENTERING = re.compile(r"[ptk][1-6]$")
# Tone marks in the order of TONE_MARKS: four tones for each vowel.
_TONE = {m: i % 4 + 1 for i, m in enumerate(TONE_MARKS)}
_PLAIN = str.maketrans({m: "aeiouü"[i // 4] for i, m in enumerate(TONE_MARKS)})
INITIALS = ("zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h",
            "j", "q", "x", "r", "z", "c", "s", "y", "w")


def tone(syllable):
    for ch in syllable:
        if ch in _TONE:
            return _TONE[ch]
    return 0


def rime(syllable):
    """The syllable less its tone and initial, as rhymes are heard: 'huā' -> 'ua'."""
    plain = syllable.translate(_PLAIN)
    for i in INITIALS:
        if plain.startswith(i) and len(plain) > len(i):
            return plain[len(i):]
    return plain


class Sounds:
    """Every reading of a character and whether it is an entering-tone character."""

    def __init__(self, chars, state_dir, books=None):
        chars = sorted(set(chars))
        self.books = books if books is not None else rhyme_books.RhymeBooks()
        # Cantonese is read from the traditional form: the simplified 达 is also an old
        # character of its own (dai3), where 達 is daat6.
        old = opencc_s2t(chars, state_dir)
        got = cached_node(HELPER, ["pinyin-pro", "to-jyutping"], chars + old, state_dir, "char_sounds.json")
        self.readings = {c: list(r) for c, (r, _) in zip(chars, got)}
        cantonese = [jp for _, jp in got[len(chars):]]
        self.entering = {c for c, jp in zip(chars, cantonese) if jp and ENTERING.search(jp)}

    def add(self, ch, syllable):
        """Readings our corrections give a character count among its readings."""
        if syllable not in self.readings.setdefault(ch, []):
            self.readings[ch].append(syllable)

    def klass(self, ch, syllable):
        if ch in self.entering:
            return OBLIQUE
        t = tone(syllable)
        return {1: LEVEL, 2: LEVEL, 3: OBLIQUE, 4: OBLIQUE}.get(t)

    def other(self, ch, want):
        """The readings of ch in the class want, if it has such readings."""
        return [r for r in self.readings.get(ch, []) if self.klass(ch, r) == want]

    def dictionary(self, ch, want):
        """The dictionaries' syllables of ch in the class want."""
        return sorted({r for r in set(self.readings.get(ch, [])) | self.books.dictionary(ch)
                       if self.klass(ch, r) == want})

    def has(self, ch, want):
        """Whether ch has the class want in a modern reading or in the rhyme books
        (思 is level in its one modern reading, level and oblique in the books)."""
        return bool(self.other(ch, want)) or (want in self.books.of(ch) and ch not in self.entering)


def verse_lines(pairs):
    """[(char, syllable)] split at the marks into lines of Han characters."""
    lines, cur = [], []
    for ch, s in pairs:
        if is_han(ch):
            cur.append((ch, s))
        elif cur:
            lines.append(cur)
            cur = []
    if cur:
        lines.append(cur)
    return lines


def form(lines, long_ok=False):
    """'五绝', '七绝', '五律', '七律', or with long_ok '排律', for a regulated shape."""
    sizes = {len(l) for l in lines}
    if len(sizes) != 1 or sizes & {5, 7} != sizes:
        return None
    five = 5 in sizes
    if len(lines) == 4:
        return "五绝" if five else "七绝"
    if len(lines) == 8:
        return "五律" if five else "七律"
    if long_ok and len(lines) >= 10 and len(lines) % 2 == 0 and five:
        return "排律"
    return None


def _flip(k):
    return OBLIQUE if k == LEVEL else LEVEL


def fixed_places(size):
    """0-based even places (the 2nd, 4th, 6th) that the pattern fixes in a line."""
    return [1, 3] if size == 5 else [1, 3, 5]


def expected(first, j, place):
    """The pattern's class at an even place of line j (0 or 1) of a couplet whose first
    line has `first` in its 2nd place: the couplet's lines are opposed (对), and in a
    line the even places alternate."""
    second = first if j == 0 else _flip(first)
    return second if place % 4 == 1 else _flip(second)


def couplet_pattern(pair, sounds, sticks):
    """The first line's class at its 2nd place that fits the couplet best: by the
    characters of one class alone, then by all, then by sticking (粘) to the couplet
    before, whose second line's 2nd place is `sticks`."""
    def score(first):
        sure = fit = 0
        for j, line in enumerate(pair):
            for p in fixed_places(len(line)):
                ch, s = line[p]
                ok = sounds.klass(ch, s) == expected(first, j, p)
                fit += ok
                sure += ok and not sounds.has(ch, _flip(sounds.klass(ch, s)))
        return sure, fit, first == sticks
    return max((LEVEL, OBLIQUE), key=score)


def wanted(lines, sounds):
    """[(line index, place, wanted class)] of the places the pattern fixes in one
    poem, or None where the poem rhymes on oblique tones (an old-style quatrain). The
    pattern is found couplet by couplet, so a poet's own break of the sticking
    rule (失粘) does not put every later line at fault."""
    rhymes = [sounds.klass(*l[-1]) for l in lines[1::2]]
    if rhymes.count(OBLIQUE) > rhymes.count(LEVEL):
        return None
    size = len(lines[0])
    wants, sticks = [], LEVEL
    for c in range(0, len(lines) - 1, 2):
        first = couplet_pattern(lines[c:c + 2], sounds, sticks)
        sticks = _flip(first)
        for j in (0, 1):
            for p in fixed_places(size):
                wants.append((c + j, p, expected(first, j, p)))
        wants.append((c + 1, size - 1, LEVEL))
        if c:
            wants.append((c, size - 1, OBLIQUE))
        else:
            # The first line's end rhymes or not: a level reading that rhymes with
            # the second line is the one the metre wants.
            ch, s = lines[0][-1]
            rhyme = rime(lines[1][-1][1])
            if sounds.klass(ch, s) == OBLIQUE and any(rime(r) == rhyme for r in sounds.other(ch, LEVEL)):
                wants.append((0, size - 1, LEVEL))
    return wants


def check(lines, sounds):
    """Flags [(line index, place, char, chosen syllable, wanted class)] of one poem,
    or None where it rhymes on oblique tones."""
    wants = wanted(lines, sounds)
    if wants is None:
        return None
    flags = []
    for i, p, want in wants:
        ch, s = lines[i][p]
        got = sounds.klass(ch, s)
        if got and got != want and sounds.has(ch, want):
            flags.append((i, p, ch, s, want))
    return flags


RULE_LINE = re.compile(r"^rule\s+([a-z]+)\s*:\s*(.+)$")
# The rule whose decisions read a character with the class its place wants; every
# other rule keeps a reading against the pattern and says why.
METRE_RULE = "metre"
# Kept at the standard reading because no dictionary has a syllable of the class.
LOST_RULE = "lost"
TEXTBOOK_RULE = "textbook"


class Decision:
    def __init__(self, syllable, rule, reason, line):
        self.syllable, self.rule, self.reason, self.line = syllable, rule, reason, line


def load_decisions(path=DECISIONS):
    """(rules {name: what it says}, {(line, char): Decision}). Lines of the file:
    'rule NAME: what it says', then 'LINE | CHARACTER | syllable | RULE | reason'."""
    rules, out = {}, {}
    for n, line in data_lines(path):
        m = RULE_LINE.match(line)
        if m:
            if m.group(1) in rules:
                raise ContentError(path, n, f"rule '{m.group(1)}' is stated twice")
            rules[m.group(1)] = m.group(2)
            continue
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 5 or not all(parts[:4]):
            raise ContentError(path, n, "expected 'LINE | CHARACTER | syllable | RULE | reason'")
        verse, ch, syllable, rule, reason = parts
        if len(ch) != 1 or ch not in verse or not all(is_han(c) for c in verse):
            raise ContentError(path, n, f"'{ch}' is not a character of the line '{verse}'")
        if rule not in rules:
            known = ", ".join(rules) or "none stated above this line"
            raise ContentError(path, n, f"'{rule}' is no rule of this file (rules: {known})")
        if len(reason) < 4:
            raise ContentError(path, n, f"the decision of '{verse} | {ch}' gives no reason")
        if rule == TEXTBOOK_RULE and "册" not in reason:
            raise ContentError(path, n, f"the textbook decision of '{verse} | {ch}' names no volume (册)")
        if (verse, ch) in out:
            raise ContentError(path, n, f"'{verse} | {ch}' is decided twice")
        out[(verse, ch)] = Decision(syllable, rule, reason, n)
    if METRE_RULE not in rules and out:
        raise ContentError(path, 0, f"the rule '{METRE_RULE}' is not stated")
    return rules, out


def _places(lines, sounds):
    """{(line index, place): (char, syllable, wanted class)} of a poem's flags."""
    return {(i, p): (ch, s, want) for i, p, ch, s, want in check(lines, sounds) or []}


def _fault(d, verse, ch, s, want, against, sounds, name):
    """What is wrong with decision d of a place read s, where the place wants `want`."""
    if d.syllable != s:
        return f"'{verse} | {ch}' says {d.syllable}, but {name} reads {s} there"
    if (d.rule == METRE_RULE) == against:
        return (f"'{verse} | {ch}': {s} is {'against' if against else 'in'} the pattern, so its rule is "
                f"{'not ' if against else ''}'{METRE_RULE}'")
    if d.rule == LOST_RULE and sounds.dictionary(ch, want):
        return (f"'{verse} | {ch}': the dictionaries read {ch} {' '.join(sounds.dictionary(ch, want))} "
                f"({want}), so the rule '{LOST_RULE}' does not hold")
    return None


def run(poems, state_dir, corrections=(), path=DECISIONS, books=None):
    """poems: [(name, [(char, syllable)] of its verse as read, whether 排律 may be among
    them, the verse as pinyin-pro read it before our corrections or None)].

    A place needs a decision where either reading breaks the pattern: the decision
    names the syllable read there and its rule. The metre's rule must leave the line
    in the pattern, any other rule keeps a reading against it. Raises ContentError on
    a place without a decision, on a decision that does not match the reading, and on
    one that decides nothing; returns the counts."""
    lines_of = [(name, verse_lines(pairs), long_ok, verse_lines(plain if plain else pairs))
                for name, pairs, long_ok, plain in poems]
    sounds = Sounds([c for _, ls, _, _ in lines_of for l in ls for c, _ in l], state_dir, books)
    for phrase, syllables in corrections:
        for ch, s in zip(phrase, syllables):
            if tone(s):
                sounds.add(ch, s)
    rules, decisions = load_decisions(path)
    used, undecided, wrong = set(), [], []
    counts = {"poems": 0, "oblique rhyme": 0, "decisions": 0, "kept": 0}
    for name, lines, long_ok, plain in lines_of:
        if not form(lines, long_ok):
            continue
        wants = wanted(lines, sounds)
        if wants is None:
            counts["oblique rhyme"] += 1
            continue
        counts["poems"] += 1
        against = _places(lines, sounds)
        before = _places(plain, sounds) if [len(l) for l in plain] == [len(l) for l in lines] else {}
        for i, p, want in wants:
            ch, s = lines[i][p]
            verse = "".join(c for c, _ in lines[i])
            d = decisions.get((verse, ch))
            # A place in the pattern whose character has both classes may be decided
            # too, where a rule of ours reads it as pinyin-pro does.
            if (i, p) not in against and (i, p) not in before \
                    and (d is None or not (sounds.has(ch, LEVEL) and sounds.has(ch, OBLIQUE))):
                continue
            if d is None:
                other = sounds.other(ch, want)
                undecided.append(f"{name} “{verse}”: {ch} {s} (the place wants "
                                 f"{want + ': ' + ' '.join(other) if other else 'the rhyme books’ ' + want})")
                continue
            if (verse, ch) not in used:
                counts["decisions"] += 1
                counts["kept"] += (i, p) in against
            used.add((verse, ch))
            fault = _fault(d, verse, ch, s, want, (i, p) in against, sounds, name)
            if fault:
                wrong.append((d.line, fault))
    if wrong:
        n, what = min(wrong)
        raise ContentError(path, n, what)
    stale = [(d.line, k) for k, d in decisions.items() if k not in used]
    if stale:
        n, (verse, ch) = min(stale)
        raise ContentError(path, n, f"'{verse} | {ch}' decides no place of the metre check")
    if undecided:
        raise ContentError(path, 0, f"{len(undecided)} undecided metre places (decide each here under a "
                           "rule, reading it otherwise in corrections.txt where the rule says so):\n  "
                           + "\n  ".join(undecided))
    counts["rules"] = rules
    return counts
