"""Tone-marked pinyin for poem texts: pinyin-pro, a full-tone rule, our corrections."""
import os
import re

from common import CONTENT_DIR, ContentError, cached_node, data_lines
from syllables import CONTEXT, SYLLABLE, TONE_MARKS, has_tone, is_han, spoken_ok  # noqa: F401 (also read from here)

CORRECTIONS = os.path.join(CONTENT_DIR, "pinyin", "corrections.txt")
PARTICLES = os.path.join(CONTENT_DIR, "pinyin", "particles.txt")
HELPER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pinyin_pro.js")


def load_particles(path=PARTICLES):
    """{character: its neutral syllable} of the particles recitation keeps neutral."""
    out = {}
    for n, line in data_lines(path):
        parts = line.split()
        if len(parts) != 2 or len(parts[0]) != 1 or not is_han(parts[0]):
            raise ContentError(path, n, "expected 'CHARACTER syllable'")
        if not SYLLABLE.match(parts[1]) or has_tone(parts[1]):
            raise ContentError(path, n, f"'{parts[1]}' is not a neutral pinyin syllable")
        out[parts[0]] = parts[1]
    return out


def load_corrections(path=CORRECTIONS, particles=None, tongjia_path=None, with_tongjia=True):
    """Phrase -> syllables, longest phrases first. Lines: phrase syllable ...
    The 通假 readings of content/pinyin/tongjia.txt join them (with the default path,
    or where tongjia_path names a file), unless with_tongjia is false: a 通假 reading
    is the other character's, not one of this character's own."""
    particles = load_particles() if particles is None else particles
    entries = {}
    if with_tongjia and (tongjia_path or path == CORRECTIONS):
        import tongjia
        for phrase, syllables in tongjia.corrections(tongjia.load(tongjia_path or tongjia.TONGJIA,
                                                                    particles)).items():
            entries[phrase] = syllables
    for n, line in data_lines(path):
        parts = line.split()
        phrase, syllables = parts[0], parts[1:]
        if not all(is_han(c) for c in phrase):
            raise ContentError(path, n, f"phrase '{phrase}' holds a character that is not Chinese")
        if len(syllables) != len(phrase):
            raise ContentError(path, n, f"'{phrase}' has {len(phrase)} characters but "
                               f"{len(syllables)} syllables")
        if all(s == CONTEXT for s in syllables):
            raise ContentError(path, n, f"'{phrase}' reads no character; '{CONTEXT}' is for context only")
        for ch, s in zip(phrase, syllables):
            if s != CONTEXT and not spoken_ok(ch, s, particles):
                raise ContentError(path, n, f"'{s}' is not a tone-marked pinyin syllable"
                                   " (nor the neutral one of a particle)")
        if phrase in entries:
            raise ContentError(path, n, f"'{phrase}' is listed twice (or read in tongjia.txt)")
        entries[phrase] = syllables
    return sorted(entries.items(), key=lambda e: (-len(e[0]), e[0]))


def _pinyin_pro(texts, state_dir):
    return cached_node(HELPER, ["pinyin-pro"], texts, state_dir, "pinyin_cache.json")


def full_tone(syllable, alone, particle=None):
    """Recitation reads every syllable with a full tone: a neutral one takes the
    character's own first toned reading, except a particle's neutral reading."""
    if has_tone(syllable) or (particle and syllable == particle):
        return syllable
    for r in alone:
        if has_tone(r):
            return r
    return syllable


def apply_corrections(chars, syllables, corrections):
    text = "".join(chars)
    fixed = [False] * len(chars)
    for phrase, readings in corrections:
        start = text.find(phrase)
        while start >= 0:
            read = [(i, r) for i, r in zip(range(start, start + len(phrase)), readings) if r != CONTEXT]
            if not any(fixed[i] for i, _ in read):
                for i, r in read:
                    syllables[i] = r
                    fixed[i] = True
            start = text.find(phrase, start + 1)
    return syllables


def plain_readings(texts, state_dir, particles=None):
    """For each text, its (character, syllable) pairs as pinyin-pro and the full-tone
    rule read it, before our corrections: what the metre check's decisions start from."""
    particles = load_particles() if particles is None else particles
    return [[(c[0], full_tone(c[1], c[2], particles.get(c[0])) if c[1] else "") for c in chars]
            for chars in _pinyin_pro(list(texts), state_dir)]


def readings(texts, state_dir, corrections=None, where=None, particles=None):
    """For each text, a list of (character, syllable); syllable is '' for a non-Han mark.

    where(i) names the source of text i for error messages ((path, line))."""
    if particles is None:
        particles = load_particles()
    if corrections is None:
        corrections = load_corrections(particles=particles)
    results = []
    for i, chars in enumerate(_pinyin_pro(list(texts), state_dir)):
        # Python indexes by code point like the JS iteration of pinyin-pro.
        cs = [c[0] for c in chars]
        sy = [full_tone(c[1], c[2], particles.get(c[0])) if c[1] else "" for c in chars]
        sy = apply_corrections(cs, sy, corrections)
        for ch, s in zip(cs, sy):
            if is_han(ch) and not spoken_ok(ch, s, particles):
                path, line = where(i) if where else ("?", 0)
                raise ContentError(path, line, f"no tone-marked reading for '{ch}' in "
                                   f"'{texts[i]}'; add it to content/pinyin/corrections.txt")
        results.append(list(zip(cs, sy)))
    return results


PAUSE_SHORT = set("，、；：·,;:")
PAUSE_LONG = set("。！？!?.")


def speech_text(pairs):
    """The pinyin espeak-ng speaks: syllables with spaces, commas and stops for pauses."""
    out = []
    for ch, s in pairs:
        if s:
            # espeak-ng reads a syllable without a mark in whatever tone; 5 is the neutral one.
            out.append(s if has_tone(s) else s + "5")
        elif ch in PAUSE_SHORT and out and out[-1][-1] not in ",.":
            out[-1] += ","
        elif (ch in PAUSE_LONG or ch == "#" or ch == "\n") and out and out[-1][-1] not in ",.":
            out[-1] += "."
        elif ch in PAUSE_LONG and out and out[-1][-1] == ",":
            out[-1] = out[-1][:-1] + "."
    text = " ".join(out)
    return text if not text or text[-1] in ",." else text + "."
