"""The recitation screen's rows: what the validator and the resource build
guarantee (each syllable paired with its character, '||' over each mark, a
count the screen has places for), and the build stopping at the poem's line."""
import tempfile
import unittest

import helpers  # noqa: F401 - puts the builders on the path
from common import ContentError
import anthology
import games
import gushici
import metre
import pinyin
import strings_plist
import validate


class RowRules(unittest.TestCase):
    def test_rows_the_screen_places(self):
        cases = [
            ("title", "静夜思", "jìng yè sī"),
            ("title", "黄鹤楼送孟浩然之广陵", "huáng hè lóu sòng mèng hào rán zhī guǎng líng"),
            ("title", "春", "chūn"),
            ("author", "李白", "lǐ bái"),
            ("author", "王之涣", "wáng zhī huàn"),
            ("content1", "床前明月光，", "chuáng qián míng yuè guāng ||"),
            ("content2", "疑是地上霜。", "yí shì dì shàng shuāng ||"),
            ("content3", "朝辞白帝彩云间，", "zhāo cí bái dì cǎi yún jiān ||"),
            ("content4", "一二三四五六？", "yī èr sān sì wǔ liù ||"),
            ("content1", "床前 明月光，", "chuáng qián míng yuè guāng ||"),
        ]
        for row, chars, py in cases:
            with self.subTest(chars):
                self.assertEqual(validate.trainer_row_problems(row, chars, py), [])

    def test_each_fault(self):
        cases = [
            ("pinyin short", "content1", "床前明月光，", "chuáng qián míng yuè guāng", "5 pinyin pieces for 6 characters"),
            ("pinyin long", "title", "静夜思", "jìng yè sī ||", "4 pinyin pieces for 3"),
            ("double space", "author", "李白", "lǐ  bái", "3 pinyin pieces for 2"),
            ("empty pinyin", "author", "李白", "", "1 pinyin pieces for 2"),
            ("mark without bars", "content1", "床前明月光，", "chuáng qián míng yuè guāng a", "'，' must have '||' over it"),
            ("mark with empty piece", "content1", "床前明月光，", "chuáng qián míng yuè guāng ", "'，' must have '||'"),
            ("bars over a character", "title", "静夜思", "jìng || sī", "'夜' has pinyin '||'"),
            ("toneless", "title", "春晓", "chun xiǎo", "'春' has pinyin 'chun'"),
            ("title of eleven", "title", "一二三四五六七八九十一", " ".join(["yī"] * 11), "11 characters"),
            ("empty title", "title", "", "", "0 characters"),
            ("author of four", "author", "欧阳文忠", "ōu yáng wén zhōng", "4 characters"),
            ("line of nine", "content1", "一二三四五六七八，", " ".join(["yī"] * 8) + " ||", "9 characters"),
            ("line of five", "content2", "一二三四五", " ".join(["yī"] * 5), "5 characters"),
            ("two-byte mark", "title", "静·思", "jìng || sī", "not three bytes"),
        ]
        for name, row, chars, py, expect in cases:
            with self.subTest(name):
                problems = validate.trainer_row_problems(row, chars, py)
                self.assertTrue(any(expect in p for p in problems), f"{expect!r} not in {problems}")


class BuildStops(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._state = tempfile.TemporaryDirectory()
        cls.data, _ = strings_plist.build(cls._state.name)
        _, _, cls.trainer, _ = games.load_all()

    @classmethod
    def tearDownClass(cls):
        cls._state.cleanup()

    def test_every_built_poem_passes(self):
        for n, poem in enumerate(self.trainer, 1):
            validate.stop_on_trainer_faults(self.data, n, poem, games.POEMS)

    def trainer_rows(self):
        """{row text without its mark: its pinyin} over every trainer poem."""
        rows = {}
        for n, poem in enumerate(self.trainer, 1):
            for r, text in enumerate(poem["rows"], 1):
                rows[text[:-1]] = self.data[f"game51_shi_{n}_content{r}_py"].rsplit(" ||", 1)[0]
        return rows

    def test_the_trainer_reads_the_lines_the_metre_decides(self):
        rows = self.trainer_rows()
        cases = [("不教胡马度阴山", "bù jiāo hú mǎ dù yīn shān"),  # a metre reading
                 ("遥看瀑布挂前川", "yáo kàn pù bù guà qián chuān")]  # kept: the textbook's
        for text, want in cases:
            with self.subTest(text):
                self.assertEqual(rows[text], want)

    def test_the_trainer_reads_a_line_as_the_collections_recite_it(self):
        rows = self.trainer_rows()
        _, poems = anthology.load(self._state.name)
        texts = ["".join(p["lines"]) for p in poems] + [p["content"] for p in gushici.load()[0]]
        shared = 0
        for pairs in pinyin.readings(texts, self._state.name):
            for line in metre.verse_lines(pairs):
                text = "".join(c for c, _ in line)
                if text in rows:
                    shared += 1
                    self.assertEqual(rows[text], " ".join(s for _, s in line), text)
        self.assertGreater(shared, 100)

    def test_a_broken_row_names_the_poem_file_and_line(self):
        poem = self.trainer[2]
        cases = [
            ("title_py", "jìng", poem["at"]["title"]),
            ("author_py", "lǐ", poem["at"]["author"]),
            ("content3_py", "a b c d e f", poem["at"]["text"]),
        ]
        for key, value, line in cases:
            with self.subTest(key):
                s = dict(self.data)
                s["game51_shi_3_" + key] = value
                with self.assertRaises(ContentError) as cm:
                    validate.stop_on_trainer_faults(s, 3, poem, games.POEMS)
                self.assertTrue(str(cm.exception).startswith(f"content/games/poems.txt:{line}: trainer poem 3"),
                                str(cm.exception))

    def test_the_strings_build_stops_on_a_row_the_screen_cannot_pair(self):
        original = strings_plist.piece_line
        # A builder fault: the piece over the last character goes missing.
        strings_plist.piece_line = lambda pairs: original(pairs[:-1])
        self.addCleanup(setattr, strings_plist, "piece_line", original)
        with tempfile.TemporaryDirectory() as state:
            with self.assertRaises(ContentError) as cm:
                strings_plist.build(state)
        first = self.trainer[0]
        self.assertIn(f"poems.txt:{first['at']['title']}: trainer poem 1", str(cm.exception))
        self.assertIn("pinyin pieces", str(cm.exception))


if __name__ == "__main__":
    unittest.main()
