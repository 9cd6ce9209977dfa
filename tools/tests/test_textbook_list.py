import os
import unittest

from helpers import TempDir
import clips
import gushici
import textbook_list
from common import ContentError

HEAD = "".join(f"== {v}\n" for v in textbook_list.VOLUMES[1:])


class ListFile(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()

    def parse(self, first_volume):
        return textbook_list.parse(self.write("t.txt", "# note\n== 一年级上\n" + first_volume + HEAD))

    def test_entries_keep_their_order_unit_and_line(self):
        volumes = self.parse("日积月累 | 咏鹅 | 骆宾王 | 唐\n | 江南 | 汉乐府 | 汉\n")
        self.assertEqual(len(volumes), 18)
        first = volumes[0][1]
        self.assertEqual([(e.unit, e.title, e.author, e.line) for e in first],
                         [("日积月累", "咏鹅", "骆宾王", 3), ("", "江南", "汉乐府", 4)])

    def test_malformed_lines_name_their_line(self):
        cases = [
            ("咏鹅 | 骆宾王 | 唐\n", "t.txt:3: expected 'UNIT | TITLE | AUTHOR | DYNASTY'"),
            ("日积月累 |  | 骆宾王 | 唐\n", "t.txt:3: empty title"),
            ("a | 咏鹅 | 骆宾王 | 唐\nb | 咏鹅 | 骆宾王 | 唐\n", "t.txt:4: '咏鹅' by 骆宾王 is listed twice"),
            ("== 二年级上\n", "t.txt:3: volume '二年级上' out of order; expected '一年级下'"),
        ]
        for body, want in cases:
            with self.subTest(body=body):
                with self.assertRaises(ContentError) as e:
                    self.parse(body)
                self.assertIn(want, str(e.exception))

    def test_a_missing_volume_fails(self):
        with self.assertRaises(ContentError) as e:
            textbook_list.parse(self.write("t.txt", "== 一年级上\n"))
        self.assertIn("1 volumes; expected all 18", str(e.exception))


class Resolving(unittest.TestCase):
    GUSHICI = [(1, "江南", "", "汉"), (2, "绝句", "杜甫", "唐"), (3, "绝句（迟日江山丽）", "杜甫", "唐"),
               (4, "浣溪沙（一曲新词酒一杯）", "晏殊", "宋"), (5, "采薇", "", "先秦"),
               (6, "己亥杂诗", "龚自珍", "清"), (7, "己亥杂诗（其五）", "龚自珍", "清"), (8, "野望", "王绩", "唐")]
    ANTHOLOGY = [(11, "野望", "杜甫", "七言律诗"), (12, "塞下曲·林暗草惊风", "卢纶", "乐府"),
                 (13, "塞下曲·月黑雁飞高", "卢纶", "乐府"), (14, "回乡偶书·其一", "贺知章", "七言绝句")]

    def resolve(self, title, author, dynasty="唐"):
        volumes = [("一年级上", [textbook_list.Entry("一年级上", "", title, author, dynasty, 7)])]
        return textbook_list.resolve(volumes, self.GUSHICI, self.ANTHOLOGY, "t.txt")[7]

    def test_titles_find_their_one_text(self):
        cases = [
            (("江南", "汉乐府", "汉"), ("gushici", 1)),        # anonymous: by title and dynasty
            (("绝句", "杜甫"), ("gushici", 2)),               # the exact title before a note
            (("绝句（迟日江山丽）", "杜甫"), ("gushici", 3)),
            (("浣溪沙", "晏殊", "宋"), ("gushici", 4)),        # the title without its note
            (("采薇（节选）", "《诗经》", "先秦"), ("gushici", 5)),
            (("己亥杂诗", "龚自珍", "清"), ("gushici", 6)),
            (("野望", "王绩"), ("gushici", 8)),
            (("野望", "杜甫"), ("anthology", 11)),            # same title, another poet
            (("塞下曲（林暗草惊风）", "卢纶"), ("anthology", 12)),
            (("回乡偶书", "贺知章"), ("anthology", 14)),
        ]
        for args, want in cases:
            with self.subTest(args=args):
                self.assertEqual(self.resolve(*args), want)

    def test_no_text_or_several_fail_with_the_line(self):
        for args, want in [(("塞下曲", "卢纶"), "names 2 texts of the anthology"),
                           (("风", "李峤"), "is in neither collection"),
            (("绝句（两个黄鹂）", "杜甫"), "is in neither collection"),  # not 绝句 by its base
                           (("江南", "汉乐府", "唐"), "is in neither collection")]:
            with self.subTest(args=args):
                with self.assertRaises(ContentError) as e:
                    self.resolve(*args)
                self.assertIn("t.txt:7:", str(e.exception))
                self.assertIn(want, str(e.exception))


class ProseParagraphs(TempDir, unittest.TestCase):
    POEM = ("title: 短文\nauthor:\ndynasty: 先秦\nfilename: duanwen\ncontent: {}\n"
            "[yiwen]\n译。\n[zhushi]\n注：注。\n[shangxi]\n赏。\n")

    def setUp(self):
        self.tmp = self.make_temp()
        old = gushici.ROOT
        gushici.ROOT = os.path.join(self.tmp, "gushici")
        self.addCleanup(setattr, gushici, "ROOT", old)

    def test_a_paragraph_mark_is_allowed_and_three_marks_are_not(self):
        self.write("gushici/poems/001.txt", self.POEM.format("甲。#乙。##丙。"))
        self.assertEqual(gushici.load()[0][0]["content"], "甲。#乙。##丙。")
        for bad in ("甲。###丙。", "##甲。", "甲。#"):
            with self.subTest(content=bad):
                self.write("gushici/poems/001.txt", self.POEM.format(bad))
                with self.assertRaises(ContentError) as e:
                    gushici.load()
                self.assertIn("001.txt:5: empty line between '#' marks", str(e.exception))

    def test_each_sentence_gets_its_own_piece_and_the_break_none(self):
        lines = "甲。#乙。##丙。".split("#")
        text = "短文。" + "\n".join(lines)
        pairs = [(c, "x") for c in text]
        pieces = clips.split_speech(pairs, 3, lines, 1)
        self.assertEqual(["".join(c for c, _ in p) for p in pieces], ["短文。", "甲。", "乙。", "", "丙。"])


if __name__ == "__main__":
    unittest.main()


class ShelfCheck(TempDir, unittest.TestCase):
    ROW = (1, "风", "李峤", "唐", "feng", "译。", "注：注。", "赏。", "李峤，唐代诗人。")

    def setUp(self):
        self.tmp = self.make_temp()

    def test_a_text_lacking_a_page_a_poet_or_its_clip_is_named(self):
        import check_shelf
        self.write("gushici/feng.mp3", "ID3")
        timed = {"gushici/feng.mp3"}
        self.assertEqual(check_shelf.problems_of(self.ROW, self.tmp, timed), [])
        cases = [
            (self.ROW[:6] + ("",) + self.ROW[7:], timed, ["empty [zhushi]"]),
            (self.ROW[:8] + ("",), timed, ["no author page for 李峤"]),
            (self.ROW[:2] + ("",) + self.ROW[3:8] + ("",), timed, []),  # anonymous: no page wanted
            (self.ROW, set(), ["no line timings for gushici/feng.mp3 in clip_lines.txt"]),
            (self.ROW[:4] + ("yu",) + self.ROW[5:], timed, ["no clip gushici/yu.mp3"]),
        ]
        for row, have, want in cases:
            with self.subTest(row=row, timed=have):
                self.assertEqual(check_shelf.problems_of(row, self.tmp, have), want)
