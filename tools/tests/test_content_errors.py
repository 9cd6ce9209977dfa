"""Malformed content stops the builders with file:line: what is wrong."""
import os
import unittest

from helpers import TempDir
from common import ContentError
import games
import gushici
import pinyin

GOOD_POEM = """title: 静夜思
author: 李白
dynasty: 唐
filename: jingyesi
content: 床前明月光，疑是地上霜。#举头望明月，低头思故乡。
[yiwen]
译文
[zhushi]
注释
[shangxi]
赏析
"""

GOOD_GAME = """== a
title: 静夜思
author: 李白
dynasty: 唐
text: 床前明月光，疑是地上霜。举头望明月，低头思故乡。
about: 简介
"""


class GushiciErrors(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()
        self.old_root = gushici.ROOT
        gushici.ROOT = self.tmp
        self.addCleanup(setattr, gushici, "ROOT", self.old_root)

    def test_good_files_load(self):
        self.write("poems/001.txt", GOOD_POEM)
        self.write("poems/002.txt", GOOD_POEM.replace("jingyesi", "other").replace("李白", ""))
        self.write("authors/李白.txt", "name: 李白\ndynasty: 唐\n[jianjie]\n唐代诗人。\n")
        poems, authors = gushici.load()
        self.assertEqual([p["id"] for p in poems], [1, 2])
        ids, rows = gushici.author_rows(poems, authors)
        self.assertEqual(rows, [(1, "李白", "唐", "唐代诗人。")])
        self.assertNotIn("", ids)  # the anonymous poem has no author row

    def test_malformed_poems_name_file_and_line(self):
        cases = [
            ("missing field", GOOD_POEM.replace("dynasty: 唐\n", ""), "001.txt:", "missing field 'dynasty'"),
            ("unknown field", GOOD_POEM.replace("dynasty:", "era:"), "001.txt:3:", "unknown field 'era'"),
            ("twice", GOOD_POEM.replace("dynasty: 唐\n", "dynasty: 唐\ndynasty: 宋\n"), "001.txt:4:", "appears twice"),
            ("bad filename", GOOD_POEM.replace("jingyesi", "Jing-ye"), "001.txt:4:", "filename must be"),
            ("empty section", GOOD_POEM.replace("注释\n", ""), "001.txt:8:", "[zhushi] is missing or empty"),
            ("unknown section", GOOD_POEM.replace("[shangxi]", "[pingxi]"), "001.txt:10:", "unknown section"),
            ("no colon", GOOD_POEM.replace("dynasty: 唐", "dynasty 唐"), "001.txt:3:", "expected 'name: value'"),
            ("empty title", GOOD_POEM.replace("title: 静夜思", "title:"), "001.txt:1:", "field 'title' is empty"),
            ("empty line", GOOD_POEM.replace("。#举", "。###举"), "001.txt:5:", "empty line between '#'"),
        ]
        for name, text, where, what in cases:
            with self.subTest(name):
                self.write("poems/001.txt", text)
                with self.assertRaises(ContentError) as cm:
                    gushici.load()
                msg = str(cm.exception)
                self.assertIn(where, msg)
                self.assertIn(what, msg)

    def test_gap_in_ids_and_shared_filename(self):
        self.write("poems/001.txt", GOOD_POEM)
        self.write("poems/003.txt", GOOD_POEM.replace("jingyesi", "other"))
        with self.assertRaisesRegex(ContentError, "003.txt:1: poem ids must run"):
            gushici.load()
        os.rename(os.path.join(self.tmp, "poems/003.txt"), os.path.join(self.tmp, "poems/002.txt"))
        self.write("poems/002.txt", GOOD_POEM)
        with self.assertRaisesRegex(ContentError, "002.txt:4: filename 'jingyesi' is also used by 001.txt"):
            gushici.load()


class GameErrors(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()

    def test_malformed_game_poems(self):
        cases = [
            ("three lines", GOOD_GAME.replace("举头望明月，", ""), ":5:", "expected four lines"),
            ("six characters", GOOD_GAME.replace("床前明月光", "床前明月光光"), ":5:", "five, or all seven"),
            ("no end mark", GOOD_GAME.replace("思故乡。", "思故乡"), ":5:", "each ending in"),
            ("latin in title", GOOD_GAME.replace("静夜思", "静夜思2"), ":2:", "title must be Chinese"),
            ("four-byte character", GOOD_GAME.replace("床前", "𠀀前"), ":5:", "three bytes"),
            ("missing about", GOOD_GAME.replace("about: 简介\n", ""), ":1:", "has no 'about'"),
            ("text before id", "title: x\n" + GOOD_GAME, ":1:", "before the first"),
        ]
        for name, text, where, what in cases:
            with self.subTest(name):
                path = self.write("poems.txt", text)
                with self.assertRaises(ContentError) as cm:
                    games.load_poems(path)
                self.assertIn("poems.txt" + where, str(cm.exception))
                self.assertIn(what, str(cm.exception))

    def test_lists_and_levels(self):
        poems = games.load_poems(self.write("poems.txt", GOOD_GAME))
        with self.assertRaisesRegex(ContentError, r"quiz.txt:2: no poem 'b'"):
            games.load_list(self.write("quiz.txt", "a\nb\n"), poems, 2)
        with self.assertRaisesRegex(ContentError, r"quiz.txt:1: expected 2 poems, found 1"):
            games.load_list(self.write("quiz.txt", "a\n"), poems, 2)
        with self.assertRaisesRegex(ContentError, r"timed.txt:1: '床前明月' is not|five or seven"):
            games.load_timed(poems, self.write("timed.txt", "床前明月 a\n"))
        with self.assertRaisesRegex(ContentError, r"timed.txt:1: '举头望明光' is not a line of 'a'"):
            games.load_timed(poems, self.write("timed.txt", "举头望明光 a\n"))


class CorrectionErrors(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()

    def test_malformed_corrections(self):
        cases = [
            ("count", "径斜 jìng\n", ":1:", "2 characters but 1 syllables"),
            ("no tone", "径斜 jing xiá\n", ":1:", "'jing' is not a tone-marked"),
            ("latin phrase", "ab á á\n", ":1:", "not Chinese"),
            ("twice", "# c\n斜 xiá\n斜 xié\n", ":3:", "listed twice"),
        ]
        for name, text, where, what in cases:
            with self.subTest(name):
                with self.assertRaises(ContentError) as cm:
                    pinyin.load_corrections(self.write("corrections.txt", text))
                self.assertIn("corrections.txt" + where, str(cm.exception))
                self.assertIn(what, str(cm.exception))


if __name__ == "__main__":
    unittest.main()
