"""Words a translation has to interpret have a note on the page that says the same."""
import unittest

from helpers import TempDir
from common import ContentError
import interpreted
import tongjia

KINDS = "kind 通假: stands for another\nkind 偏指: 相 one way\nkind 古今异义: old sense\n"
JINGNV = {"title": "静女", "path": "004.txt", "content": "彤管有炜，说怿女美。#自牧归荑，洵美且异。#匪女之为美，美人之贻。",
          "zhushi": "说怿：喜爱。说，同“悦”。\n女：同“汝”，你，这里指彤管。\n归：同“馈”，赠送。"}
QIBU = {"title": "七步诗", "path": "014.txt", "content": "本是同根生，相煎何太急？",
        "zhushi": "相煎：相互煎熬，这里指迫害。"}
ENTRIES = [tongjia.Entry("说怿女美", "女", "汝", "rǔ", "女 stands for 汝", 1),
           tongjia.Entry("匪女之为美", "女", "汝", "rǔ", "女 stands for 汝", 2),
           tongjia.Entry("自牧归荑", "归", "馈", "kuì", "归 stands for 馈", 3)]


class Interpreted(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()

    def words(self, text):
        return interpreted.load(self.write("interpreted.txt", KINDS + text))[1]

    def missing(self, poems, words, entries=()):
        try:
            interpreted.check(poems, words, list(entries))
        except ContentError as e:
            return str(e).split("\n")[1:]
        return []

    def test_every_interpreted_word_without_a_note_is_listed(self):
        words = self.words("偏指 | 相煎何太急 | 相煎 | 偏指一方\n")
        # The second 女 stands for 汝 too but shares the first one's note; 相煎 says "each other".
        self.assertEqual(self.missing([JINGNV, QIBU], words, ENTRIES),
                         ["  004.txt 静女: 通假 “匪女之为美” has no note of its own on 女 saying “汝”",
                          "  014.txt 七步诗: 偏指 “相煎何太急” has no note on 相煎 saying “偏指一方”"])

    def test_notes_that_say_it_pass(self):
        mended = dict(JINGNV, zhushi=JINGNV["zhushi"] + "\n匪女之为美：并不是你本身有多美。女，同“汝”，你，这里指荑。")
        fixed = dict(QIBU, zhushi="相煎：煎熬。相，这里偏指一方，不是“相互”。")
        self.assertEqual(self.missing([mended, fixed], self.words("偏指 | 相煎何太急 | 相煎 | 偏指一方\n"), ENTRIES), [])

    def test_the_table_is_checked(self):
        cases = [("偏指 | 相煎何太急 | 相煎\n", "expected 'KIND"),
                 ("互文 | 相煎何太急 | 相煎 | 偏指\n", "'互文' is no kind"),
                 ("偏指 | 相煎何太急 | 豆萁 | 偏指\n", "shares nothing with")]
        for text, error in cases:
            with self.subTest(text):
                with self.assertRaisesRegex(ContentError, error):
                    self.words(text)
        with self.assertRaisesRegex(ContentError, "interpreted.txt:4: “相见不相识” is in no poem"):
            interpreted.check([QIBU], self.words("偏指 | 相见不相识 | 相见 | 指向我\n"), [])


if __name__ == "__main__":
    unittest.main()
