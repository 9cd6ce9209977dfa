"""Our own texts for the anthology: an introduction of each poem, a biography of each poet.

content/anthology/intros/<verse form>.txt: '== TITLE | AUTHOR', then the introduction.
content/anthology/poets.txt: '== AUTHOR', then the biography. One paragraph each."""
import os
import re

from common import CONTENT_DIR, ContentError

INTROS_DIR = os.path.join(CONTENT_DIR, "anthology", "intros")
POETS = os.path.join(CONTENT_DIR, "anthology", "poets.txt")
INTRO_CHARS = (80, 250)
# "……讽意深刻，“可怜夜半虚前席，不问苍生问鬼神”。": lines hung on a comma at the
# end with no verb of their own; say what they do instead.
BARE_QUOTATION_END = re.compile(r"[，；、]“[^“”]*”[。！？]?$")


def ends_on_bare_quotation(text):
    return bool(BARE_QUOTATION_END.search(text))


def _entries(path, split_key):
    """{key: (text, line)} from '== KEY' headers each followed by one paragraph."""
    out, key, body, start = {}, None, [], 0

    def close():
        if key is None:
            return
        if not body:
            raise ContentError(path, start, f"'{' | '.join(key) if isinstance(key, tuple) else key}' has no text")
        if len(body) > 1:
            raise ContentError(path, start + 1, "one paragraph (one line) per entry")
        out[key] = (body[0], start)

    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("=="):
                close()
                key, body, start = split_key(line[2:].strip(), n), [], n
                if key in out:
                    raise ContentError(path, n, f"'{line[2:].strip()}' appears twice")
            elif key is None:
                raise ContentError(path, n, "text before the first '==' header")
            else:
                body.append(line)
    close()
    return out


def _poem_key(path):
    def split(text, n):
        m = re.match(r"^(.+?)\s*\|\s*(.+)$", text)
        if not m:
            raise ContentError(path, n, "expected '== TITLE | AUTHOR'")
        return m.group(1).strip(), m.group(2).strip()
    return split


def input_files(intros_dir=INTROS_DIR, poets=POETS):
    files = []
    if os.path.isdir(intros_dir):
        files += [os.path.join(intros_dir, f) for f in sorted(os.listdir(intros_dir)) if f.endswith(".txt")]
    if os.path.exists(poets):
        files.append(poets)
    return files


def load(intros_dir=INTROS_DIR, poets=POETS):
    """(intros {(kind, title, author): (text, path, line)}, bios {author: (text, path, line)})."""
    intros, bios = {}, {}
    if os.path.isdir(intros_dir):
        for f in sorted(os.listdir(intros_dir)):
            if not f.endswith(".txt"):
                continue
            path = os.path.join(intros_dir, f)
            for (title, author), (text, n) in _entries(path, _poem_key(path)).items():
                intros[(f[:-4], title, author)] = (text, path, n)
    if os.path.exists(poets):
        for author, (text, n) in _entries(poets, lambda t, n: t).items():
            bios[author] = (text, poets, n)
    for text, path, n in list(intros.values()) + list(bios.values()):
        if ends_on_bare_quotation(text):
            raise ContentError(path, n + 1, "the text ends on a bare quotation; end on a sentence "
                                            "that says what the lines do")
    return intros, bios


def findings(poems, intros, bios):
    """What a reviewer must still do: poems without an introduction, introductions
    that match no poem or have the wrong length, poets without a biography."""
    out = []
    known = {(p["D_KIND"], p["D_TITLE"], p["D_AUTHOR"]) for p in poems}
    lo, hi = INTRO_CHARS
    for p in poems:
        key = (p["D_KIND"], p["D_TITLE"], p["D_AUTHOR"])
        if key not in intros:
            out.append(f"poem {p['D_ID']} {p['D_TITLE']} | {p['D_AUTHOR']} ({p['D_KIND']}): no introduction")
    for key, (text, path, n) in sorted(intros.items(), key=lambda kv: (kv[1][1], kv[1][2])):
        rel = os.path.relpath(path, os.path.dirname(CONTENT_DIR))
        if key not in known:
            out.append(f"{rel}:{n}: '{key[1]} | {key[2]}' is no {key[0]} poem of the anthology")
        elif not lo <= len(text) <= hi:
            out.append(f"{rel}:{n}: introduction of {len(text)} characters, {lo}–{hi} wanted")
    # Each introduction says something of its own poem: no sentence shared.
    said = {}
    for key, (text, path, n) in intros.items():
        for sentence in re.split(r"(?<=[。！？])", text):
            if len(sentence) >= 8:
                if sentence in said and said[sentence] != key:
                    out.append(f"'{key[1]} | {key[2]}' and '{said[sentence][1]} | {said[sentence][2]}' "
                               f"share the sentence '{sentence}'")
                said.setdefault(sentence, key)
    authors = list(dict.fromkeys(p["D_AUTHOR"] for p in poems))
    for a in authors:
        if a not in bios:
            out.append(f"poet {a}: no biography in content/anthology/poets.txt")
    for a, (text, path, n) in bios.items():
        if a not in authors:
            out.append(f"content/anthology/poets.txt:{n}: '{a}' wrote no poem of the anthology")
        elif text[-1] not in "。！？”":
            out.append(f"content/anthology/poets.txt:{n}: the biography of {a} does not end a sentence")
    return out
