"""The metre check: which readings break the pattern of regulated verse, and the decisions."""
import os
import unittest

from helpers import TempDir
import metre
import rhyme_books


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


TEXT = "中岁颇好道，晚家南山陲。兴来每独往，胜事空自知。行到水穷处，坐看云起时。偶然值林叟，谈笑无还期。"
BEFORE = ("zhōng suì pō hào dào wǎn jiā nán shān chuí xìng lái měi dú wǎng shèng shì kōng zì zhī "
          "xíng dào shuǐ qióng chù zuò {} yún qǐ shí ǒu rán zhí lín sǒu tán xiào wú huán qī")
RULES = ("rule metre: the class the place wants\nrule poet: the poet's own\nrule lost: no syllable of the class\n"
         "rule textbook: the textbook's reading\n")


def poem(read, plain="kàn"):
    """终南别业 with 看 read `read`, pinyin-pro having read it `plain`."""
    return ("终南别业（王维）", said(TEXT, BEFORE.format(read)), False, said(TEXT, BEFORE.format(plain)))


class Decisions(TempDir, unittest.TestCase):
    def setUp(self):
        self.state = self.make_temp()
        self.tmp = self.make_temp()

    def run_with(self, decisions, poems=None):
        return metre.run(poems or [poem("kān")], self.state, path=self.write("metre.txt", RULES + decisions))

    def test_a_place_pinyin_pro_or_we_read_against_the_pattern_needs_a_decision(self):
        for read, plain in (("kān", "kàn"), ("kàn", "kàn"), ("kàn", "kān")):
            with self.subTest(read=read, plain=plain):
                with self.assertRaisesRegex(Exception, f"(?s)1 undecided metre places.*坐看云起时.*看 {read}"):
                    self.run_with("", [poem(read, plain)])

    def test_decisions_are_counted(self):
        counts = self.run_with("坐看云起时 | 看 | kān | metre | the level 看 of the rhyme books\n")
        self.assertEqual((counts["poems"], counts["decisions"], counts["kept"]), (1, 1, 0))
        counts = self.run_with("坐看云起时 | 看 | kàn | poet | kept for the test\n", [poem("kàn")])
        self.assertEqual((counts["decisions"], counts["kept"]), (1, 1))

    def test_a_decision_must_say_what_is_read_and_by_a_rule_that_holds(self):
        cases = [
            # (reading, decision line, error)
            ("kān", "坐看云起时 | 看 | kàn | metre | the level 看\n", "says kàn, but 终南别业（王维） reads kān"),
            ("kàn", "坐看云起时 | 看 | kàn | metre | the level 看\n", "kàn is against the pattern, so its rule is not"),
            ("kān", "坐看云起时 | 看 | kān | poet | the poet's own\n", "kān is in the pattern, so its rule is 'metre'"),
            ("kàn", "坐看云起时 | 看 | kàn | lost | no level 看\n", "the dictionaries read 看 kān"),
            ("kān", "坐看云起时 | 看 | kān | metre | the level 看\n偶然值林叟 | 林 | lín | metre | nothing\n",
             "metre.txt:6: '偶然值林叟 \\| 林' decides no place"),
        ]
        for read, line, error in cases:
            with self.subTest(line):
                with self.assertRaisesRegex(Exception, error):
                    self.run_with(line, [poem(read)])

    def test_malformed_decisions(self):
        cases = [("坐看云起时 | 看 | kān | metre\n", "expected 'LINE"),
                 ("坐看云起时 | 雨 | yǔ | metre | not in the line\n", "not a character of the line"),
                 ("坐看云起时 | 看 | kān | habit | as children say it\n", "'habit' is no rule"),
                 ("坐看云起时 | 看 | kān | metre | -\n", "gives no reason"),
                 ("坐看云起时 | 看 | kàn | textbook | the textbook prints kàn\n", "names no volume"),
                 ("坐看云起时 | 看 | kān | metre | the first\n坐看云起时 | 看 | kān | metre | the second\n",
                  "decided twice")]
        for text, error in cases:
            with self.subTest(text):
                with self.assertRaisesRegex(Exception, error):
                    self.run_with(text)


class RhymeBooks(unittest.TestCase):
    def test_tang_readings_give_the_class(self):
        cases = [("siə", "平"), ("*siə̀", "仄"), ("sěng", "仄"), ("*bɑk", "仄"), ("djhiɑng", "平"), ("kɑn", "平")]
        for reading, klass in cases:
            with self.subTest(reading):
                self.assertEqual(rhyme_books.tang_class(reading), klass)

    def test_classes_and_syllables_of_simplified_characters(self):
        books = rhyme_books.RhymeBooks()
        # 思 and 忘 have one modern reading but both classes; 过 and 听 are found by
        # their traditional forms; 场 is level alone.
        for ch, classes in (("思", {"平", "仄"}), ("忘", {"平", "仄"}), ("过", {"平", "仄"}),
                            ("听", {"平", "仄"}), ("场", {"平"})):
            with self.subTest(ch):
                self.assertEqual(books.of(ch), classes)
        self.assertIn("wáng", books.dictionary("忘"))
        self.assertNotIn("sì", books.dictionary("思"))


class OldClasses(TempDir, unittest.TestCase):
    def test_a_character_with_one_modern_reading_is_flagged_by_its_old_class(self):
        text, read = "西陆蝉声唱，南冠客思深。", "xī lù chán shēng chàng nán guān kè sī shēn"
        sounds = metre.Sounds([c for c in text if metre.is_han(c)], self.make_temp())
        flags = metre.check(metre.verse_lines(said(text, read)), sounds)
        self.assertEqual([(ch, want) for _, _, ch, _, want in flags], [("思", "仄")])
        self.assertEqual(sounds.dictionary("思", "仄"), [])


class Data(unittest.TestCase):
    def test_every_decision_names_a_stated_rule_and_a_reason(self):
        rules, decisions = metre.load_decisions()
        self.assertIn("metre", rules)
        for (verse, ch), d in decisions.items():
            with self.subTest(verse):
                self.assertIn(d.rule, rules)
                self.assertGreater(len(d.reason), 10, f"{os.path.basename(metre.DECISIONS)}:{d.line}")


if __name__ == "__main__":
    unittest.main()
