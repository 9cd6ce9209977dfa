"""Syllables and characters as every reading builder sees them."""
import re

TONE_MARKS = "āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ"
SYLLABLE = re.compile(r"^[a-zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü]+$")
_TONED = re.compile(f"[{TONE_MARKS}]")


def is_han(ch):
    o = ord(ch)
    return (0x4E00 <= o <= 0x9FFF or 0x3400 <= o <= 0x4DBF or 0x20000 <= o <= 0x2FFFF
            or 0xF900 <= o <= 0xFAFF)


def has_tone(syllable):
    return bool(_TONED.search(syllable))


def spoken_ok(ch, syllable, particles):
    """A reading recitation can speak: tone-marked, or a particle's neutral one."""
    return bool(SYLLABLE.match(syllable)) and (has_tone(syllable) or particles.get(ch) == syllable)


# In a correction, '-' keeps the reading of a character that is only there as the
# line's context: "何为者 hé wéi -" reads 为 as wéi before 者 and leaves 者 alone.
CONTEXT = "-"
