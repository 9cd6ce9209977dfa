"""The shelf table: each textbook entry opens one text; a text both collections
hold in the same words names the anthology's copy as its twin; an entry that
matches nothing stops the build at its line."""
import sqlite3
import unittest

from helpers import TempDir
from common import ContentError
import reader_pinyin
import shelf
import textbook_list

ANTHOLOGY = [
    {"D_ID": 11, "D_TITLE": "静夜思", "D_AUTHOR": "李白", "lines": ["床前明月光，疑是地上霜。", "举头望明月，低头思故乡。"]},
    {"D_ID": 12, "D_TITLE": "望庐山瀑布·其二", "D_AUTHOR": "李白", "lines": ["日照香炉生紫烟，遥看瀑布挂前川。"]},
    {"D_ID": 13, "D_TITLE": "江雪", "D_AUTHOR": "柳宗元", "lines": ["千山鸟飞绝，万径人踪灭。"]},
]
GUSHICI = [
    # The same words as anthology 11, its marks aside.
    {"id": 38, "title": "静夜思", "author": "李白", "dynasty": "唐", "content": "床前明月光，疑是地上霜！#举头望明月，低头思故乡。"},
    # Another reading than anthology 12's: no twin.
    {"id": 39, "title": "望庐山瀑布", "author": "李白", "dynasty": "唐", "content": "日照香炉生紫烟，遥看瀑布挂长川。"},
    {"id": 7, "title": "江南", "author": "", "dynasty": "汉", "content": "江南可采莲，莲叶何田田。"},
]


class ShelfTable(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()

    def listing(self, first_volume):
        """A list of every volume, the first holding `first_volume`, one text in each other."""
        lines = ["# test list", "== " + textbook_list.VOLUMES[0]] + first_volume
        for name in textbook_list.VOLUMES[1:]:
            lines += ["== " + name, " | 江雪 | 柳宗元 | 唐"]
        return self.write("textbooks.txt", "\n".join(lines) + "\n")

    def test_each_entry_opens_one_text_in_list_order_with_its_twin(self):
        path = self.listing(["古诗二首 | 静夜思 | 李白 | 唐", "日积月累 | 望庐山瀑布 | 李白 | 唐",
                             "第3课 | 江南 | 汉乐府 | 汉", " | 江雪 | 柳宗元 | 唐"])
        rows = shelf.rows(ANTHOLOGY, GUSHICI, path)
        first = [(r[1], r[3], r[4], r[7], r[8], r[9], r[10]) for r in rows if r[0] == 1]
        self.assertEqual(first, [
            (1, "古诗二首", "静夜思", "ancient", 38, "anthology", 11),
            (2, "日积月累", "望庐山瀑布", "ancient", 39, "", 0),
            (3, "第3课", "江南", "ancient", 7, "", 0),
            (4, "", "江雪", "anthology", 13, "", 0),
        ])
        self.assertEqual(sorted({r[0] for r in rows}), list(range(1, 19)))
        self.assertEqual(rows[-1][2], "九年级下")

    def test_an_entry_that_matches_nothing_names_its_line(self):
        path = self.listing(["古诗二首 | 静夜思 | 李白 | 唐", "日积月累 | 风 | 李峤 | 唐"])
        with self.assertRaises(ContentError) as cm:
            shelf.rows(ANTHOLOGY, GUSHICI, path)
        self.assertIn("textbooks.txt:4:", str(cm.exception))

    def test_the_table_is_written_beside_the_readers_pinyin(self):
        db = sqlite3.connect(":memory:")
        shelf.write(db, shelf.rows(ANTHOLOGY, GUSHICI, self.listing([" | 静夜思 | 李白 | 唐"])))
        reader_pinyin.write(db, [(38, "chuáng ||#jǔ ||")])
        self.assertEqual(db.execute("SELECT COUNT(*) FROM t_shelf").fetchone()[0], 18)
        self.assertEqual(db.execute("SELECT d_pinyin FROM t_pinyin WHERE id = 38").fetchone()[0], "chuáng ||#jǔ ||")


class SameText(unittest.TestCase):
    def test_a_title_matched_without_its_note_must_be_the_text_the_note_names(self):
        cases = [
            # (entry title, the matched text's title, its words, another text?)
            ("四时田园杂兴（其二十五）", "四时田园杂兴（其三十一）", "昼出耘田夜绩麻", True),
            ("绝句（迟日江山丽）", "绝句", "两个黄鹂鸣翠柳", True),
            ("绝句（迟日江山丽）", "绝句", "迟日江山丽春风花草香", False),
            ("赋得古原草送别（节选）", "赋得古原草送别", "离离原上草", False),
            ("浣溪沙", "浣溪沙（一曲新词酒一杯）", "一曲新词酒一杯", False),
            ("饮湖上初晴后雨（其二）", "饮湖上初晴后雨", "水光潋滟晴方好", False),
        ]
        for title, found, words, other in cases:
            with self.subTest(title=title, found=found):
                entry = textbook_list.Entry("三年级下", "", title, "某", "唐", 9)
                if other:
                    with self.assertRaises(ContentError) as cm:
                        shelf.check_same_text(entry, found, words, "textbooks.txt")
                    self.assertIn("textbooks.txt:9:", str(cm.exception))
                else:
                    shelf.check_same_text(entry, found, words, "textbooks.txt")


class LineSyllables(unittest.TestCase):
    def test_the_syllables_follow_each_line_across_its_separators(self):
        pairs = [("山", "shān"), ("月", "yuè"), ("，", ""), ("\n", ""), ("\n", ""), ("江", "jiāng")]
        self.assertEqual(reader_pinyin.by_line(pairs, ["山月，", "", "江"]), "shān yuè ||##jiāng")
        with self.assertRaises(ValueError):
            reader_pinyin.by_line(pairs, ["山月", "江"])


if __name__ == "__main__":
    unittest.main()
