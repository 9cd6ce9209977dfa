"""The level and oblique classes a character has in the rhyme books, from the Tang
readings of the Unihan database (kTang, after Stimson's T'ang Poetic Vocabulary),
which Debian's unicode-data package installs. A Tang reading with no tone mark is
level (平); a rising (ˇ) or departing (`) mark, or a final p, t or k (入), is oblique."""
import bz2
import os
import unicodedata

from common import ContentError

UNIHAN_DIR = "/usr/share/unicode"
READINGS = "Unihan_Readings.txt.bz2"
VARIANTS = "Unihan_Variants.txt.bz2"
LEVEL, OBLIQUE = "平", "仄"
_GRAVE, _CARON = "\u0300", "\u030c"


def tang_class(reading):
    """'siə' -> 平, 'siə̀' -> 仄, 'sěng' -> 仄, 'bɑk' -> 仄."""
    d = unicodedata.normalize("NFD", reading.lstrip("*"))
    if _GRAVE in d or _CARON in d:
        return OBLIQUE
    bare = "".join(c for c in d if not unicodedata.combining(c))
    return OBLIQUE if bare[-1:] in ("p", "t", "k") else LEVEL


def _fields(path, wanted):
    if not os.path.exists(path):
        raise ContentError(path, 0, "the Unihan data is missing; install Debian's unicode-data "
                                    "(scripts/setup.sh)")
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] in wanted:
                yield chr(int(parts[0][2:], 16)), parts[1], parts[2]


def load(unihan_dir=UNIHAN_DIR):
    """(classes {character: {平, 仄}}, syllables {character: the dictionaries' readings},
    traditional {simplified: [traditional forms]})."""
    classes, syllables, traditional = {}, {}, {}
    for ch, field, value in _fields(os.path.join(unihan_dir, READINGS), {"kTang", "kHanyuPinyin", "kXHC1983"}):
        if field == "kTang":
            classes[ch] = {tang_class(r) for r in value.split()}
        else:
            # '42280.040:sī,sāi' or '0981.080:sāi 1084.160:sī': page locations, then readings
            for entry in value.split():
                syllables.setdefault(ch, set()).update(entry.split(":", 1)[1].split(","))
    for ch, _, value in _fields(os.path.join(unihan_dir, VARIANTS), {"kTraditionalVariant"}):
        traditional[ch] = [chr(int(v.split("<")[0][2:], 16)) for v in value.split()]
    return classes, syllables, traditional


class RhymeBooks:
    def __init__(self, unihan_dir=UNIHAN_DIR):
        self.classes, self.syllables, self.traditional = load(unihan_dir)

    def _forms(self, ch):
        return [ch] + self.traditional.get(ch, [])

    def of(self, ch):
        """The classes of a simplified or traditional character: those of every form
        it stands for (发 is 發 and 髮)."""
        return {k for f in self._forms(ch) for k in self.classes.get(f, ())}

    def dictionary(self, ch):
        """The syllables the dictionaries give the character (现代汉语词典 1983, 汉语大字典)."""
        return {s for f in self._forms(ch) for s in self.syllables.get(f, ())}
