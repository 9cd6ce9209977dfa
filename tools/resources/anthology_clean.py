"""Cleaning of the anthology's package texts: the rules are data under content/anthology/."""
import fnmatch
import os
import re

from common import CONTENT_DIR, ContentError

CLEANING = os.path.join(CONTENT_DIR, "anthology", "cleaning.txt")
TAGS = os.path.join(CONTENT_DIR, "anthology", "tags.txt")
TEXTS = os.path.join(CONTENT_DIR, "anthology", "texts.txt")
SCOPES = ("every text", "biographies", "variant notes")
ARROW = " => "
# "[X]Y": an editor's correction X of the same number of characters Y.
BRACKET = re.compile(r"\[([^\[\]]+)\]")
SENTENCE_END = "。！？"


def _lines(path):
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.strip() and not line.lstrip().startswith("#"):
                yield n, line.strip()


def _arrow(path, n, line):
    if line.count(ARROW) != 1:
        raise ContentError(path, n, f"expected 'source{ARROW}built'")
    src, dst = (s.strip() for s in line.split(ARROW))
    if not src or src == dst:
        raise ContentError(path, n, "a rule must change something")
    return src, dst


def load_cleaning(path=CLEANING):
    """{scope: [(source, built, line)]} in file order."""
    rules, scope = {s: [] for s in SCOPES}, None
    for n, line in _lines(path):
        m = re.match(r"^\[(.+)\]$", line)
        if m:
            if m.group(1) not in SCOPES:
                raise ContentError(path, n, f"unknown section [{m.group(1)}]; known: {', '.join(SCOPES)}")
            scope = m.group(1)
            continue
        if scope is None:
            raise ContentError(path, n, "a rule before the first [section]")
        src, dst = _arrow(path, n, line)
        rules[scope].append((src, dst, n))
    return rules


def apply_rules(text, rules):
    for src, dst, _ in rules:
        text = text.replace(src, dst)
    return text


def drop_editor_brackets(text):
    """'权德舆[尝]常谓' -> '权德舆尝谓': the bracket holds the editor's reading,
    the characters after it, as many, the one it replaces."""
    out, at = "", 0
    for m in BRACKET.finditer(text):
        if m.start() < at:
            continue
        fix = m.group(1)
        out += text[at:m.start()] + fix
        at = m.end() + len(fix)
    return out + text[at:]


def first_entry(desc):
    """The package joins later entries (copies, another source's entry, 'supplementary
    poems', a second person of the name) with runs of white space: keep the first."""
    return re.split(r"\s+", (desc or "").strip(), maxsplit=1)[0]


def whole_sentences(text, at_least):
    """The text's opening, ended at a sentence end outside quotes once it holds
    `at_least` characters; the whole text when it is shorter."""
    out, depth = "", 0
    for i, ch in enumerate(text):
        out += ch
        depth += {"“": 1, "「": 1, "”": -1, "」": -1}.get(ch, 0)
        closing = ch in "”」" and out[-2:-1] in tuple(SENTENCE_END)
        if depth <= 0 and (ch in SENTENCE_END or closing) and len(out) >= at_least:
            if i + 1 < len(text) and text[i + 1] in "”」":
                continue
            return out
    return out


def clean_biography(simplified, rules):
    text = first_entry(simplified)
    text = drop_editor_brackets(text)
    return apply_rules(apply_rules(text, rules["every text"]), rules["biographies"])


def couplets(lines):
    """A package paragraph of two couplets ('A，B。C，D。') becomes two lines, so every
    poem shows one couplet a line; other paragraphs stay as they are."""
    out = []
    for line in lines:
        parts = re.findall(f"[^{SENTENCE_END}]+[{SENTENCE_END}]", line)
        if len(parts) > 1 and "".join(parts) == line and all(p.count("，") == 1 for p in parts):
            out += parts
        else:
            out.append(line)
    return out


# Package notes read "X一作：Y" or "X 通：Y"; several may share one parenthesis, parted
# by "；" or by white space before the next "X一作".
NOTE_VARIANT = re.compile(r"^(.*?)一作[:：]?(.+)$")
NOTE_SAME = re.compile(r"^(.+?)通[:：]?(.+)$")
QUOTES = "“”\"'‘’「」"
MARKS = "，。！？；：、"
DROP = "-"  # a [variant notes] rule that builds this drops the note


def _pieces(note):
    """A parenthesis's notes: split on '；', then on white space where the next piece
    is a note of its own (a piece starting with 一作 or 通 belongs to the word before it)."""
    out = []
    for part in re.split(r"[；;]", note):
        for token in re.split(r"\s+", part.replace("\x00", "").strip()):
            if not token:
                continue
            joins = token.startswith(("一作", "通")) or out and out[-1].endswith(("一作", "通", ":", "："))
            if out and joins and not re.search("(一作|通)[:：]?.", out[-1]):
                out[-1] += token
            else:
                out.append(token)
    return out


def _last_clause(line):
    clauses = [c for c in re.split(f"[{MARKS}]", line) if c]
    return clauses[-1] if clauses else ""


def variant_notes(raw, rewrites=(), path=CLEANING):
    """Package notes in one form: 'X，一作“Y”', 'X通“Y”', a reading given as "Y/Z" as
    'X，一作“Y”，又作“Z”'; notes that name no other reading (the same text twice, or a
    character said to stand for itself) are dropped, and a note with nothing before
    一作 notes the line it follows. A reading shorter than the word it notes leaves
    open which character varies: such a note must be rewritten by a rule of the
    [variant notes] section to say it. raw: notes, or (note, the line it follows);
    returns [(note, the line it follows or None)]."""
    rewrite = {src: dst for src, dst, _ in rewrites}
    out = []
    for item in raw:
        note, line = item if isinstance(item, tuple) else (item, None)
        for piece in _pieces(note):
            piece = piece.replace("/", "／")
            m = NOTE_VARIANT.match(piece)
            if m:
                # The package quotes some readings itself (娘一作：“爷”); we quote once.
                a = m.group(1).strip(QUOTES + MARKS)
                readings = [b.strip(QUOTES) for b in m.group(2).split("／") if b.strip(QUOTES)]
                if not a and line:
                    a = _last_clause(line)
                readings = [b for b in readings if b != a]
                if not a or not readings:
                    continue
                built = f"{a}，一作“{readings[0]}”" + "".join(f"，又作“{b}”" for b in readings[1:])
                if len(readings[0]) < len(a) and built not in rewrite:
                    raise ContentError(path, 0, f"the variant note '{built}' does not say which character "
                                                "varies; rewrite it in [variant notes]")
                built = rewrite.get(built, built)
                if built != DROP:
                    out.append((built, line))
                continue
            m = NOTE_SAME.match(piece)
            if m:
                a, b = m.group(1).strip(QUOTES), m.group(2).strip(QUOTES)
                built = rewrite.get(f"{a}通“{b}”", f"{a}通“{b}”")
                if a != b and built != DROP:
                    out.append((built, line))
                continue
            out.append((rewrite.get(piece, piece), line))
    seen, kept = set(), []
    for note, line in out:
        if note not in seen:
            seen.add(note)
            kept.append((note, line))
    return kept


# 'X，一作“Y”', '“c”一作“Y”' inside X, 'X通“Y”'
_NAMED = re.compile(r"^(?P<x>[^，“”]+)(?:，“(?P<c>[^”]+)”一作|，一作|通)“(?P<y>[^”]+)”")


def check_variants(name, lines, notes, path=CLEANING):
    """Each note names words of its poem: X (and the character c said to vary) must be
    in the line the note follows, or in the text where the note is placed by us; a note
    whose variant is the text and whose text is not has them reversed."""
    text = "".join(lines)
    for note, line in notes:
        m = _NAMED.match(note)
        if not m:
            raise ContentError(path, 0, f"{name}: the variant note '{note}' is not 'X，一作“Y”' "
                                        "or 'X通“Y”'")
        x, c, y = m.group("x"), m.group("c"), m.group("y")
        where = line or text
        if x not in where:
            if y in text:
                raise ContentError(path, 0, f"{name}: the note '{note}' has text and variant reversed: the "
                                            f"text reads {y}; rewrite it in [variant notes]")
            raise ContentError(path, 0, f"{name}: the note '{note}' names '{x}', which is not in "
                                        f"{'the line it follows' if line else 'the text'}; rewrite it in "
                                        "[variant notes]")
        if c and c not in x:
            raise ContentError(path, 0, f"{name}: the note '{note}' says '{c}' varies, which is not in '{x}'")


def poem_key(line, path, n):
    """'== TITLE | AUTHOR', or '== TITLE | AUTHOR | VERSE FORM' where a poet has two
    poems of one title."""
    parts = [p.strip() for p in line[2:].split("|")] if line.startswith("==") else []
    if len(parts) not in (2, 3) or not all(parts):
        raise ContentError(path, n, "expected '== TITLE | AUTHOR' or '== TITLE | AUTHOR | VERSE FORM'")
    return tuple(parts)


def for_poem(table, title, author, kind):
    return table.get((title, author, kind), table.get((title, author)))


def load_texts(path=TEXTS):
    """{(title, author[, form]): [(package, standard, line)]}; a change may also be
    ('|', a whole line of the complete text, line) or ('note', text, line)."""
    out, key = {}, None
    for n, line in _lines(path):
        if line.startswith("=="):
            key = poem_key(line, path, n)
            if key in out:
                raise ContentError(path, n, f"'{' | '.join(key)}' appears twice")
            out[key] = []
            continue
        if key is None:
            raise ContentError(path, n, "a change before the first '== TITLE | AUTHOR'")
        if line.startswith("|"):
            out[key].append(("|", line[1:].strip(), n))
        elif line.startswith("note:"):
            out[key].append(("note", line[5:].strip(), n))
        else:
            src, dst = _arrow(path, n, line)
            out[key].append((src, dst, n))
    return out


def _han(text):
    return re.sub(r"[^\u3400-\u4dbf\u4e00-\u9fff]", "", text)


def standard_text(lines, changes, path=TEXTS):
    """The main text with the standard readings, and the variant notes they leave:
    a phrase changed in its characters (not only its marks) notes the package's
    phrase; '|' lines are the whole text where the package's is incomplete or
    joins other poems to it."""
    notes, joined = [], "\x00".join(lines)
    whole = [dst for src, dst, _ in changes if src == "|"]
    for src, dst, n in changes:
        if src == "note":
            notes.append(dst)
            continue
        if src == "|":
            continue
        if joined.count(src) != 1:
            raise ContentError(path, n, f"'{src}' occurs {joined.count(src)} times in the poem, not once")
        joined = joined.replace(src, dst)
        if _han(src) != _han(dst):
            marks = "，。！？；：、"
            notes.append(f"{dst.strip(marks)}，底本作“{src.strip(marks)}”")
    if whole:
        # The whole text completes the package's (which stops early) or is the one
        # poem the package copies among others.
        have, want = _han(joined), _han("".join(whole))
        if have not in want and want not in have:
            raise ContentError(path, changes[0][2], "the whole text neither holds nor is held by the package's")
        return whole, notes
    return joined.split("\x00"), notes


class TagRules:
    def __init__(self, same, drop, poems, patterns=()):
        self.same, self.drop, self.poems, self.patterns = same, drop, poems, list(patterns)

    def dropped(self, tag):
        return tag in self.drop or any(fnmatch.fnmatchcase(tag, p) for p in self.patterns)

    def themes(self, key, tags, skip=()):
        """The poem's themes: synonyms as one name, each once, non-themes dropped.
        key: (title, author, verse form)."""
        add, remove = for_poem(self.poems, *key) or ([], [])
        removed = {self.same.get(r, r) for r in remove}
        out = []
        for t in list(tags) + add:
            t = self.same.get(t, t)
            if not self.dropped(t) and t not in skip and t not in removed and t not in out:
                out.append(t)
        return out


def load_tags(path=TAGS):
    same, drop, poems, patterns = {}, set(), {}, []
    for n, line in _lines(path):
        kind, _, rest = line.partition(":")
        rest = rest.strip()
        if kind == "same":
            name, eq, others = rest.partition("=")
            if not eq or not name.strip() or not others.split():
                raise ContentError(path, n, "expected 'same: NAME = OTHER ...'")
            for o in others.split():
                if o in same:
                    raise ContentError(path, n, f"'{o}' is already the same as '{same[o]}'")
                same[o] = name.strip()
        elif kind == "drop":
            for t in rest.split():
                (patterns.append(t) if "*" in t else drop.add(t))
        elif kind == "poem":
            head, colon, edits = rest.rpartition(":")
            if not colon:
                raise ContentError(path, n, "expected 'poem: TITLE | AUTHOR: +TAG -TAG'")
            key = poem_key("== " + head, path, n)
            if key in poems:
                raise ContentError(path, n, f"'{head.strip()}' appears twice")
            add, remove = poems.setdefault(key, ([], []))
            for e in edits.split():
                if e[0] not in "+-" or len(e) < 2:
                    raise ContentError(path, n, f"'{e}': a tag to add is '+TAG', to remove '-TAG'")
                (add if e[0] == "+" else remove).append(e[1:])
        else:
            raise ContentError(path, n, "expected 'same:', 'drop:' or 'poem:'")
    return TagRules(same, drop, poems, patterns)
