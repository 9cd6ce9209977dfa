"""通假 readings, and the check that a note "X通“Y”" agrees with the reading."""
import unittest

from helpers import TempDir
from common import ContentError
import tongjia

READINGS = {"归": ["guī", "kuì"], "馈": ["kuì"], "匪": ["fěi"], "非": ["fēi"], "说": ["shuō", "yuè", "shuì"],
            "悦": ["yuè"], "阑": ["lán"], "栏": ["lán"]}


def sounds_of(ch):
    return READINGS.get(ch, [])


def said(text, syllables):
    sy = iter(syllables.split())
    return [(c, next(sy) if tongjia.is_han(c) else "") for c in text]


class Entries(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()

    def load(self, text):
        return tongjia.load(self.write("tongjia.txt", text))

    def test_an_entry_reads_one_character_and_leaves_the_rest_to_their_context(self):
        entries = self.load("自牧归荑 | 归=馈 | kuì | 静女: 归 stands for 馈, to give\n"
                            "说怿女美 | 说=悦 | yuè | 说 stands for 悦, to delight\n"
                            "说怿女美 | 女=汝 | rǔ | 女 stands for 汝, you\n")
        self.assertEqual(tongjia.corrections(entries),
                         {"自牧归荑": ["-", "-", "kuì", "-"], "说怿女美": ["yuè", "-", "rǔ", "-"]})

    def test_malformed_entries(self):
        cases = [("自牧归荑 | 归=馈 | kuì\n", "expected 'PHRASE"),
                 ("自牧归荑 | 归馈 | kuì | 归 stands for 馈\n", "expected a character, '='"),
                 ("自牧归荑 | 归=归 | guī | 归 stands for itself\n", "expected a character, '='"),
                 ("自牧荑 | 归=馈 | kuì | 归 stands for 馈\n", "'归' is not once in the phrase"),
                 ("自牧归荑 | 归=馈 | kui | 归 stands for 馈\n", "not a tone-marked pinyin syllable"),
                 ("自牧归荑 | 归=馈 | kuì | 馈\n", "gives no reason")]
        for text, error in cases:
            with self.subTest(text):
                with self.assertRaisesRegex(ContentError, error):
                    self.load(text)

    def test_the_syllable_is_a_reading_of_the_character_stood_for_or_its_own(self):
        tongjia.check_readings(self.load("匪女之为美 | 匪=非 | fěi | 匪 keeps fěi, as every edition reads it\n"),
                               sounds_of)
        with self.assertRaisesRegex(ContentError, "kuí is a reading of neither 归 nor 馈"):
            tongjia.check_readings(self.load("自牧归荑 | 归=馈 | kuí | 归 stands for 馈, to give\n"), sounds_of)


class Notes(unittest.TestCase):
    POEM = said("自牧归荑，洵美且异。匪女之为美，美人之贻。", "zì mù {} tí xún měi qiě yì fěi rǔ zhī wéi měi měi rén zhī yí")

    def poem(self, read_gui):
        return [(c, s.format(read_gui)) for c, s in self.POEM]

    def test_notes_are_found_in_the_forms_the_pages_use(self):
        self.assertEqual(tongjia.notes_in("归：同“馈”，赠送。\n说怿：喜爱。说，同“悦”。\n嗣，接续，一说通“贻”，给。"
                                          "\n返景：同“返影”。"),
                         [("归", "馈"), ("说", "悦"), ("返景", "返影")])
        self.assertEqual(tongjia.notes_in("羞通“馐”；阑通“栏”"), [("羞", "馐"), ("阑", "栏")])

    def test_a_note_and_the_reading_agree(self):
        where = ("004.txt", 3)
        tongjia.check_notes([("静女", self.poem("kuì"), [("归", "馈")], where)], [], sounds_of)
        cases = [
            (self.poem("guī"), [("归", "馈")], "the note 归通“馈” but the text reads 归 guī"),
            (self.poem("kuì"), [("匪", "非")], "the note 匪通“非” but the text reads 匪 fěi"),
            (self.poem("kuì"), [("归", "归")], "the note 归通“归” names its own character"),
            (self.poem("kuì"), [("阑", "栏")], "the note 阑通“栏” names '阑', which the text does not hold"),
        ]
        for pairs, notes, error in cases:
            with self.subTest(error):
                with self.assertRaisesRegex(ContentError, "004.txt:3: 静女: " + error):
                    tongjia.check_notes([("静女", pairs, notes, where)], [], sounds_of)

    def test_an_entry_that_keeps_the_own_reading_passes_the_note(self):
        keep = tongjia.Entry("匪女之为美", "匪", "非", "fěi", "匪 keeps fěi, as every edition reads it", 1)
        tongjia.check_notes([("静女", self.poem("kuì"), [("匪", "非")], ("004.txt", 3))], [keep], sounds_of)


if __name__ == "__main__":
    unittest.main()
