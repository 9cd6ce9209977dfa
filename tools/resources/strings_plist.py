"""strings.plist: the screens' texts and the games' data, plus the games' clip texts."""
import os
import plistlib
import re

from common import CONTENT_DIR, ContentError, write_atomic
import games
import pinyin
import shelf_games
import validate

UI = os.path.join(CONTENT_DIR, "ui", "strings.txt")
INPUTS = [UI] + games.INPUTS + [pinyin.CORRECTIONS, pinyin.PARTICLES]
KEY = re.compile(r"^[A-Za-z0-9_]+$")


def load_ui(path=UI):
    texts = {}
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if " = " not in line:
                raise ContentError(path, n, "expected 'key = text'")
            key, value = line.split(" = ", 1)
            key = key.strip()
            if not KEY.match(key):
                raise ContentError(path, n, f"bad key '{key}'")
            if key in texts:
                raise ContentError(path, n, f"key '{key}' appears twice")
            if not value.strip():
                raise ContentError(path, n, f"key '{key}' has an empty text")
            texts[key] = value.strip().replace("\\n", "\n")
    return texts


def _rows_pinyin(poem_list, state_dir):
    """Per poem: pinyin pairs of the title, the author and each of the four rows."""
    texts, where = [], []
    for p in poem_list:
        path = p.get("path", games.POEMS)
        texts += [p["title"], p["author"], p["text"]]
        where += [(path, p["at"]["title"]), (path, p["at"]["author"]), (path, p["at"]["text"])]
    got = pinyin.readings(texts, state_dir, where=lambda i: where[i])
    out = []
    for i, p in enumerate(poem_list):
        title, author, text = got[3 * i: 3 * i + 3]
        rows, pos = [], 0
        for r in p["rows"]:
            rows.append(text[pos: pos + len(r)])
            pos += len(r)
        out.append((title, author, rows))
    return out


def piece_line(pairs):
    """Space-separated syllables, '||' over each mark."""
    return " ".join(s if s else "||" for _, s in pairs)


def build(state_dir, shelf_poems=()):
    """Returns (the plist dict, clip texts {file: speech}). The quiz and the trainer
    take the `shelf_poems` (games' shape) they do not hold after their own."""
    data = dict(load_ui())
    poems, quiz, trainer, levels = games.load_all()
    quiz = quiz + shelf_games.after(quiz, shelf_poems)
    trainer = trainer + shelf_games.after(trainer, shelf_poems)
    data["game401_count"], data["game51_count"] = str(len(quiz)), str(len(trainer))
    clips = {}
    for n, (p, (title, author, rows)) in enumerate(zip(quiz, _rows_pinyin(quiz, state_dir)), 1):
        data[f"game401_t_{n}_num"] = str(len(p["title"]))
        for j, ch in enumerate(p["title"], 1):
            data[f"game401_ti_{n}_{j}"] = ch
        data[f"game401_a_{n}_num"] = str(len(p["author"]))
        for j, ch in enumerate(p["author"], 1):
            data[f"game401_au_{n}_{j}"] = ch
        data[f"game401_c_{n}_num"] = str(len(p["body"][0]))
        for r, body in enumerate(p["body"], 1):
            for c, ch in enumerate(body, 1):
                data[f"game401_c{r}_{n}_{c}"] = ch
        prefix = f"game401_shi_{n}"
        clips[prefix + "_title.mp3"] = pinyin.speech_text(title)
        clips[prefix + "_author.mp3"] = pinyin.speech_text(author)
        for r, row in enumerate(rows, 1):
            clips[f"{prefix}_content{r}.mp3"] = pinyin.speech_text(row)
    for n, (level, p) in enumerate(zip(levels, games.level_poems(poems)), 1):
        data[f"game590_s_{n}"] = level
        # The level's poem, so the learning record finds it in the collections.
        data[f"game590_s_{n}_title"], data[f"game590_s_{n}_author"] = p["title"], p["author"]
    for n, (p, (title, author, rows)) in enumerate(zip(trainer, _rows_pinyin(trainer, state_dir)), 1):
        k = f"game51_shi_{n}"
        data[k + "_title"], data[k + "_title_py"] = p["title"], piece_line(title)
        data[k + "_author"], data[k + "_author_py"] = p["author"], piece_line(author)
        for r, (text, row) in enumerate(zip(p["rows"], rows), 1):
            data[f"{k}_content{r}"], data[f"{k}_content{r}_py"] = text, piece_line(row)
        data[k + "_des"] = p["about"]
        data[k + "_content"] = "||".join(p["rows"])
        validate.stop_on_trainer_faults(data, n, p, p.get("path", games.POEMS))
        clips[k + "_title.mp3"] = pinyin.speech_text(title)
        clips[k + "_author.mp3"] = pinyin.speech_text(author)
        for r, row in enumerate(rows, 1):
            clips[f"{k}_content{r}.mp3"] = pinyin.speech_text(row)
    return data, clips


def write(path, data):
    write_atomic(path, plistlib.dumps(data, fmt=plistlib.FMT_XML, sort_keys=True))
