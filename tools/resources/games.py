"""The three learning games' poems: content/games/*.txt."""
import os
import re

from common import CONTENT_DIR, ContentError
from pinyin import is_han

DIR = os.path.join(CONTENT_DIR, "games")
POEMS = os.path.join(DIR, "poems.txt")
QUIZ = os.path.join(DIR, "quiz.txt")
TRAINER = os.path.join(DIR, "trainer.txt")
TIMED = os.path.join(DIR, "timed.txt")
INPUTS = [POEMS, QUIZ, TRAINER, TIMED]
FIELDS = ("title", "author", "dynasty", "text", "about")
MARKS = "，。？！；"
QUIZ_COUNT, TRAINER_COUNT, TIMED_COUNT = 40, 45, 105


def _lines(path):
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n").rstrip()
            if line.strip() and not line.lstrip().startswith("#"):
                yield n, line


def split_rows(text):
    """'床前明月光，疑是地上霜。…' -> ['床前明月光，', '疑是地上霜。', …]."""
    return re.findall(f"[^{MARKS}]+[{MARKS}]", text)


def load_poems(path=POEMS):
    poems, current = {}, None
    for n, line in _lines(path):
        if line.startswith("== "):
            pid = line[3:].strip()
            if not re.match(r"^[a-z0-9_]+$", pid):
                raise ContentError(path, n, f"poem id '{pid}' must be [a-z0-9_]+")
            if pid in poems:
                raise ContentError(path, n, f"poem id '{pid}' is used twice")
            current = poems[pid] = {"id": pid, "line": n, "at": {}}
            continue
        if current is None:
            raise ContentError(path, n, "text before the first '== id' line")
        if ":" not in line:
            raise ContentError(path, n, "expected 'field: value'")
        name, value = (s.strip() for s in line.split(":", 1))
        if name not in FIELDS:
            raise ContentError(path, n, f"unknown field '{name}'")
        if name in current:
            raise ContentError(path, n, f"field '{name}' appears twice")
        if not value:
            raise ContentError(path, n, f"field '{name}' is empty")
        current[name], current["at"][name] = value, n
    for p in poems.values():
        for name in FIELDS:
            if name not in p:
                raise ContentError(path, p["line"], f"poem '{p['id']}' has no '{name}'")
        n = p["at"]["text"]
        rows = split_rows(p["text"])
        if "".join(rows) != p["text"]:
            raise ContentError(path, n, "the text must be lines each ending in ，。？！ or ；")
        if len(rows) != 4:
            raise ContentError(path, n, f"expected four lines, found {len(rows)}")
        body = [r[:-1] for r in rows]
        if any(not all(is_han(c) for c in b) for b in body):
            raise ContentError(path, n, "a line holds a mark inside it or a character that is not Chinese")
        if len({len(b) for b in body}) != 1 or len(body[0]) not in (5, 7):
            raise ContentError(path, n, "all four lines must have five, or all seven, characters")
        for field in ("title", "author"):
            if not all(is_han(c) for c in p[field]):
                raise ContentError(path, p["at"][field], f"the {field} must be Chinese characters only")
        if any(len(c.encode("utf-8")) != 3 for c in p["title"] + p["author"] + p["text"]):
            raise ContentError(path, n, "every character must be three bytes in UTF-8")
        p["rows"], p["body"] = rows, body
    return poems


def load_list(path, poems, count):
    ids, lines = [], {}
    for n, line in _lines(path):
        pid = line.strip()
        if pid not in poems:
            raise ContentError(path, n, f"no poem '{pid}' in {os.path.basename(POEMS)}")
        if pid in lines:
            raise ContentError(path, n, f"'{pid}' is listed twice (also line {lines[pid]})")
        ids.append(pid)
        lines[pid] = n
    if len(ids) != count:
        raise ContentError(path, max(lines.values(), default=0), f"expected {count} poems, found {len(ids)}")
    return [poems[i] for i in ids]


def check_trainer(poems):
    for p in poems:
        if len(p["title"]) > 10:
            raise ContentError(POEMS, p["at"]["title"], "a trainer title has at most 10 characters")
        if len(p["author"]) not in (2, 3):
            raise ContentError(POEMS, p["at"]["author"], "a trainer author has 2 or 3 characters")


def load_timed(poems, path=TIMED):
    levels = []
    for n, line in _lines(path):
        parts = line.split()
        if len(parts) != 2:
            raise ContentError(path, n, "expected 'line poem-id'")
        text, pid = parts
        if pid not in poems:
            raise ContentError(path, n, f"no poem '{pid}' in {os.path.basename(POEMS)}")
        if len(text) not in (5, 7) or not all(is_han(c) and len(c.encode()) == 3 for c in text):
            raise ContentError(path, n, "a level is five or seven Chinese characters, no marks")
        if text not in poems[pid]["body"]:
            raise ContentError(path, n, f"'{text}' is not a line of '{pid}'")
        if text in levels:
            raise ContentError(path, n, f"'{text}' is already a level")
        levels.append(text)
    if len(levels) != TIMED_COUNT:
        raise ContentError(path, n, f"expected {TIMED_COUNT} levels, found {len(levels)}")
    return levels


def level_poems(poems, path=TIMED):
    """The poem of each timed level, in level order (load_timed checks the file)."""
    return [poems[line.split()[1]] for _, line in _lines(path)]


def load_all():
    poems = load_poems()
    quiz = load_list(QUIZ, poems, QUIZ_COUNT)
    trainer = load_list(TRAINER, poems, TRAINER_COUNT)
    check_trainer(trainer)
    return poems, quiz, trainer, load_timed(poems)
