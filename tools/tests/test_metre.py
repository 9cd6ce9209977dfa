"""The metre check: which readings break the pattern of regulated verse, and the decisions."""
import os
import unittest

from helpers import TempDir
import metre


def said(text, syllables):
    """Pairs of a text's characters with the syllables given for its Han characters."""
    sy = iter(syllables.split())
    return [(c, next(sy) if metre.is_han(c) else "") for c in text]


# A couplet or poem, the syllables read, and the flags wanted as (character, class).
CASES = [
    ("行到水穷处，坐看云起时。", "xíng dào shuǐ qióng chù zuò kàn yún qǐ shí", [("看", "平")]),
    ("行到水穷处，坐看云起时。", "xíng dào shuǐ qióng chù zuò kān yún qǐ shí", []),
    ("风暖鸟声碎，日高花影重。年年越溪女，相忆采芙蓉。",
     "fēng nuǎn niǎo shēng suì rì gāo huā yǐng zhòng nián nián yuè xī nǚ xiāng yì cǎi fú róng", [("重", "平")]),
    ("风暖鸟声碎，日高花影重。年年越溪女，相忆采芙蓉。",
     "fēng nuǎn niǎo shēng suì rì gāo huā yǐng chóng nián nián yuè xī nǚ xiāng yì cǎi fú róng", []),
    ("白头搔更短，浑欲不胜簪。", "bái tóu sāo gèng duǎn hún yù bù shèng zān", [("胜", "平")]),
    # The first, third and fifth places are free.
    ("过雨看松色，随山到水源。", "guò yǔ kàn sōng sè suí shān dào shuǐ yuán", []),
    # An entering tone is oblique whatever its Mandarin tone (入 rù, 白 bái, 独 dú).
    ("白日依山尽，黄河入海流。", "bái rì yī shān jìn huáng hé rù hǎi liú", []),
    # A line not rhyming ends oblique: 行 háng at the end of the third line is flagged.
    ("月落乌啼霜满天，江枫渔火对愁眠。姑苏城外寒山行，夜半钟声到客船。",
     "yuè luò wū tí shuāng mǎn tiān jiāng fēng yú huǒ duì chóu mián gū sū chéng wài hán shān háng "
     "yè bàn zhōng shēng dào kè chuán", [("行", "仄")]),
    # The first line's end is level where a level reading rhymes with the second line.
    ("千山鸟飞看，万径人踪残。", "qiān shān niǎo fēi kàn wàn jìng rén zōng cán", [("看", "平")]),
    # A couplet that breaks the sticking rule (失粘) puts no later line at fault.
    ("春风十里扬州路，卷上珠帘总不如。娉娉袅袅十三余，豆蔻梢头二月初。",
     "chūn fēng shí lǐ yáng zhōu lù juǎn shàng zhū lián zǒng bù rú pīng pīng niǎo niǎo shí sān yú "
     "dòu kòu shāo tóu èr yuè chū", []),
]


class Check(TempDir, unittest.TestCase):
    def setUp(self):
        self.state = self.make_temp()

    def sounds(self, texts):
        return metre.Sounds([c for t in texts for c in t if metre.is_han(c)], self.state)

    def test_flags(self):
        sounds = self.sounds([t for t, _, _ in CASES])
        for text, syllables, want in CASES:
            with self.subTest(text=text, syllables=syllables):
                flags = metre.check(metre.verse_lines(said(text, syllables)), sounds)
                self.assertEqual([(ch, w) for _, _, ch, _, w in flags], want)

    def test_a_quatrain_rhyming_on_oblique_tones_is_not_regulated(self):
        text = "春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。"
        syllables = "chūn mián bù jué xiǎo chù chù wén tí niǎo yè lái fēng yǔ shēng huā luò zhī duō shǎo"
        self.assertIsNone(metre.check(metre.verse_lines(said(text, syllables)), self.sounds([text])))

    def test_forms(self):
        cases = [([5] * 4, False, "五绝"), ([7] * 4, False, "七绝"), ([5] * 8, False, "五律"),
                 ([7] * 8, False, "七律"), ([5] * 12, True, "排律"), ([5] * 12, False, None),
                 ([5] * 6, True, None), ([5, 5, 7, 7], False, None), ([4] * 4, False, None)]
        for sizes, long_ok, want in cases:
            with self.subTest(sizes=sizes, long_ok=long_ok):
                self.assertEqual(metre.form([[("字", "zì")] * n for n in sizes], long_ok), want)

    def test_rime_and_tone(self):
        cases = [("huā", "ua", 1), ("kàn", "an", 4), ("shuāng", "uang", 1), ("ér", "er", 2), ("zhǐ", "i", 3)]
        for syllable, rime, tone in cases:
            with self.subTest(syllable):
                self.assertEqual((metre.rime(syllable), metre.tone(syllable)), (rime, tone))


POEM = ("终南别业（王维）", said("中岁颇好道，晚家南山陲。兴来每独往，胜事空自知。行到水穷处，坐看云起时。偶然值林叟，谈笑无还期。",
        "zhōng suì pō hào dào wǎn jiā nán shān chuí xìng lái měi dú wǎng shèng shì kōng zì zhī "
        "xíng dào shuǐ qióng chù zuò kàn yún qǐ shí ǒu rán zhí lín sǒu tán xiào wú huán qī"), False)


class Decisions(TempDir, unittest.TestCase):
    def setUp(self):
        self.state = self.make_temp()
        self.tmp = self.make_temp()

    def run_with(self, decisions):
        return metre.run([POEM], self.state, path=self.write("metre.txt", decisions))

    def test_an_undecided_flag_stops_the_build(self):
        with self.assertRaisesRegex(Exception, "(?s)1 undecided metre flags.*坐看云起时.*看 kàn"):
            self.run_with("")

    def test_a_kept_flag_is_counted(self):
        counts = self.run_with("坐看云起时 | 看 | kept for the test\n")
        self.assertEqual((counts["poems"], counts["flags"], counts["kept"]), (1, 1, 1))

    def test_a_decision_that_keeps_no_flag_is_an_error(self):
        with self.assertRaisesRegex(Exception, "metre.txt:2: '偶然值林叟 \\| 林' keeps no flag"):
            self.run_with("坐看云起时 | 看 | kept\n偶然值林叟 | 林 | nothing to keep\n")

    def test_malformed_decisions(self):
        for text in ("坐看云起时 | 看\n", "坐看云起时 | 雨 | not in the line\n",
                     "坐看云起时 | 看 | a\n坐看云起时 | 看 | b\n"):
            with self.subTest(text):
                with self.assertRaises(Exception):
                    self.run_with(text)


class Data(unittest.TestCase):
    def test_every_kept_flag_gives_a_reason(self):
        for (verse, ch), (reason, n) in metre.load_decisions().items():
            with self.subTest(verse):
                self.assertGreater(len(reason), 10, f"{os.path.basename(metre.DECISIONS)}:{n}")


if __name__ == "__main__":
    unittest.main()
