"""Reads the picture and sound recipe lists.

Both lists are plain text, one entry a line, so that a review shows exactly which
picture changed and an error can point at its line. Blank lines and lines starting
with '#' are ignored. Values are split like a shell line, so a caption with spaces
can be quoted; '\\n' in a value is a line break.

    colour NAME #rrggbb[aa]
    picture NAME.png WxH KIND key=value ...
    sequence PREFIX FIRST..LAST WxH KIND key=value ...   (PREFIX + n + ".png")
    music NAME.mp3 key=value ...
    effect NAME.mp3|NAME.wav key=value ...
"""

import re
import shlex
from dataclasses import dataclass, field


class RecipeError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")


@dataclass
class Entry:
    name: str
    kind: str
    params: dict
    path: str
    line: int
    size: tuple = (0, 0)
    frame: int = 0
    frames: int = 0
    extra: dict = field(default_factory=dict)

    def key(self):
        """Everything that decides the output, in a stable text form."""
        items = sorted(self.params.items())
        return repr((self.name, self.kind, self.size, self.frame, self.frames, items))


_SIZE = re.compile(r"^(\d+)x(\d+)$")
_RANGE = re.compile(r"^(\d+)\.\.(\d+)$")
_HEX = re.compile(r"^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$")
_NAME = re.compile(r"^[A-Za-z0-9_]+$")


def _split(path, no, text):
    try:
        # Keep '\n' for line breaks; shlex would eat the backslash.
        words = shlex.split(text.replace("\\n", "\x00"), comments=False)
        return [w.replace("\x00", "\\n") for w in words]
    except ValueError as e:
        raise RecipeError(path, no, f"cannot split line: {e}")


def _params(path, no, words):
    out = {}
    for w in words:
        if "=" not in w:
            raise RecipeError(path, no, f"expected key=value, got '{w}'")
        k, v = w.split("=", 1)
        if not k:
            raise RecipeError(path, no, f"empty key in '{w}'")
        if k in out:
            raise RecipeError(path, no, f"key '{k}' given twice")
        out[k] = v.replace("\\n", "\n")
    return out


def _size(path, no, word):
    m = _SIZE.match(word)
    if not m:
        raise RecipeError(path, no, f"size must be WxH, got '{word}'")
    w, h = int(m.group(1)), int(m.group(2))
    if not (1 <= w <= 2048 and 1 <= h <= 2048):
        raise RecipeError(path, no, f"size {w}x{h} out of range 1..2048")
    return (w, h)


def parse_colour(text):
    """'#rrggbb' or '#rrggbbaa' to an RGBA tuple, or None."""
    if not _HEX.match(text):
        return None
    h = text[1:]
    rgba = [int(h[i : i + 2], 16) for i in range(0, len(h), 2)]
    return tuple(rgba + [255] * (4 - len(rgba)))


def _recipe_lines(path):
    """(line number, words) of every line that is not blank or a comment."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for no, raw in enumerate(lines, 1):
        text = raw.strip()
        if text and not text.startswith("#"):
            yield no, _split(path, no, text)


def read_pictures(path, kinds):
    """Returns (palette, entries). kinds maps a kind name to its allowed keys."""
    palette, entries, seen = {}, [], {}
    for no, words in _recipe_lines(path):
        head = words[0]
        if head == "colour":
            if len(words) != 3:
                raise RecipeError(path, no, "colour takes a name and a #rrggbb value")
            rgba = parse_colour(words[2])
            if rgba is None:
                raise RecipeError(path, no, f"bad colour value '{words[2]}'")
            palette[words[1]] = rgba
            continue
        if head == "picture":
            if len(words) < 4:
                raise RecipeError(path, no, "picture takes NAME WxH KIND [key=value ...]")
            name, size, kind = words[1], _size(path, no, words[2]), words[3]
            if not name.endswith(".png") or "/" in name:
                raise RecipeError(path, no, f"picture name must be a plain .png name: '{name}'")
            made = [(name, 0, 0)]
            rest = words[4:]
        elif head == "sequence":
            if len(words) < 5:
                raise RecipeError(path, no, "sequence takes PREFIX FIRST..LAST WxH KIND ...")
            prefix = words[1]
            if not _NAME.match(prefix):
                raise RecipeError(path, no, f"bad sequence prefix '{prefix}'")
            m = _RANGE.match(words[2])
            if not m or int(m.group(1)) > int(m.group(2)) or int(m.group(1)) < 0:
                raise RecipeError(path, no, f"range must be FIRST..LAST, got '{words[2]}'")
            first, last = int(m.group(1)), int(m.group(2))
            size, kind = _size(path, no, words[3]), words[4]
            made = [(f"{prefix}{n}.png", n - first + 1, last - first + 1)
                    for n in range(first, last + 1)]
            rest = words[5:]
        else:
            raise RecipeError(path, no, f"unknown entry '{head}' (colour, picture, sequence)")
        if kind not in kinds:
            raise RecipeError(path, no, f"unknown picture kind '{kind}'")
        params = _params(path, no, rest)
        allowed = kinds[kind]
        for k, v in params.items():
            if k not in allowed:
                raise RecipeError(path, no, f"kind '{kind}' has no key '{k}'")
            if k in ("fill", "fg", "edge", "accent") and v not in palette and not parse_colour(v):
                raise RecipeError(path, no, f"unknown colour '{v}' for '{k}'")
        for name, frame, frames in made:
            if name in seen:
                raise RecipeError(path, no, f"'{name}' already made at line {seen[name]}")
            seen[name] = no
            entries.append(Entry(name, kind, params, path, no, size, frame, frames))
    return palette, entries


def read_sounds(path, kinds):
    """Returns the sound entries. kinds maps 'music'/'effect' types to allowed keys."""
    entries, seen = [], {}
    for no, words in _recipe_lines(path):
        head = words[0]
        if head not in ("music", "effect"):
            raise RecipeError(path, no, f"unknown entry '{head}' (music, effect)")
        if len(words) < 2:
            raise RecipeError(path, no, f"{head} takes a file name")
        name = words[1]
        if not re.match(r"^[A-Za-z0-9_]+\.(mp3|wav)$", name):
            raise RecipeError(path, no, f"sound name must be a plain .mp3 or .wav name: '{name}'")
        if head == "music" and not name.endswith(".mp3"):
            raise RecipeError(path, no, "music is written as .mp3")
        if name in seen:
            raise RecipeError(path, no, f"'{name}' already made at line {seen[name]}")
        seen[name] = no
        params = _params(path, no, words[2:])
        kind = head if head == "music" else params.get("type", "")
        if kind not in kinds:
            raise RecipeError(path, no, f"unknown sound type '{kind}'")
        for k in params:
            if k not in kinds[kind]:
                raise RecipeError(path, no, f"{kind} has no key '{k}'")
        entries.append(Entry(name, kind, params, path, no))
    return entries


def number(entry, key, default, lo, hi):
    """A numeric parameter, checked against its range, with file:line on error."""
    if key not in entry.params:
        return default
    try:
        v = float(entry.params[key])
    except ValueError:
        raise RecipeError(entry.path, entry.line, f"'{key}' must be a number")
    if not lo <= v <= hi:
        raise RecipeError(entry.path, entry.line, f"'{key}' must lie in {lo}..{hi}")
    return v


def choice(entry, key, default, allowed):
    v = entry.params.get(key, default)
    if v not in allowed:
        raise RecipeError(entry.path, entry.line,
                          f"'{key}' must be one of {', '.join(allowed)}, got '{v}'")
    return v
