"""The anthology builder cleans the package's texts by the rules under content/anthology/."""
import json
import os
import unittest

from helpers import TempDir
import anthology
import anthology_clean as clean
import curated
from common import ContentError, opencc_t2s


class RulesOnPackageText(TempDir, unittest.TestCase):
    """Package text (traditional, as the package has it) -> what the reader shows."""

    def setUp(self):
        self.state = self.make_temp()
        self.rules = clean.load_cleaning()

    def built(self, package_text, biography):
        simple = opencc_t2s([package_text], self.state)[0]
        if biography:
            return clean.clean_biography(simple, self.rules)
        return clean.apply_rules(clean.drop_editor_brackets(simple), self.rules["every text"])

    def test_table(self):
        cases = [
            # Era names the conversion turns into 干.
            ("乾符中，以兵部侍郎同平章事。", True, "乾符中，以兵部侍郎同平章事。"),
            ("乾寧元年第進士。", True, "乾宁元年第进士。"),
            ("乾元元年，貶華州。", True, "乾元元年，贬华州。"),
            ("麟德、乾封間。", True, "麟德、乾封间。"),
            # 乾 as 'dry' and 于/後 stay what the conversion makes of them.
            ("淚痕乾。", False, "泪痕干。"),
            ("後宮佳麗三千人，於今為庶。", False, "后宫佳丽三千人，于今为庶。"),
            # Editors' brackets: the bracket's reading replaces as many characters after it.
            ("權德輿[嘗]常謂為五言長城。", True, "权德舆尝谓为五言长城。"),
            ("與高適、王[之渙]渙之齊名。", True, "与高适、王之涣齐名。"),
            # A doubled biography and an appended supplement keep the first entry only.
            ("鄭畋，字台文，滎陽人。 鄭畋字台文，滎陽人。補詩一首。", True, "郑畋，字台文，荥阳人。"),
            ("王翰，字子羽。集十卷。      王翰，字子羽。集十卷。", True, "王翰，字子羽。集十卷。"),
            # Another monk of the same name merged into the entry.
            ("皎然，名晝，姓謝氏。詩七卷。        皎然，福州人。嗣靈峰。", True, "皎然，名昼，姓谢氏。诗七卷。"),
            # Garbled courtesy names.
            ("司空曙，字文明一作初，廣平人。", True, "司空曙，字文明，一作文初，广平人。"),
            ("賈島，字浪一作閬仙，范陽人。", True, "贾岛，字浪仙，一作阆仙，范阳人。"),
            # Facts our second collection gives otherwise.
            ("年五十，得進士第，調溧陽尉。", True, "年四十六，得进士第，调溧阳尉。"),
            ("寓居同州同谷縣，身自負薪采梠。", True, "寓居成州同谷县，身自负薪采梠。"),
            # The conversion's extension-plane forms go back to the standard character.
            ("摐金伐鼓下榆關", False, "摐金伐鼓下榆关"),
            ("終日坎壈纏其身", False, "终日坎壈缠其身"),
            ("以弟顗病棄官。", True, "以弟顗病弃官。"),
        ]
        for package, bio, want in cases:
            with self.subTest(package):
                self.assertEqual(self.built(package, bio), want)

    def test_no_rule_leaves_a_character_no_font_was_meant_for(self):
        for scope, rules in self.rules.items():
            for src, dst, n in rules:
                self.assertTrue(all(ord(c) <= 0xFFFF for c in dst), f"cleaning.txt:{n}: {dst}")


class TextHelpers(unittest.TestCase):
    def test_whole_sentences_never_cut_inside_one_or_a_quote(self):
        cases = [
            ("甲。乙乙乙。丙。", 3, "甲。乙乙乙。"),
            ("甲曰：“乙。丙。”丁。戊。", 4, "甲曰：“乙。丙。”"),
            ("短。", 50, "短。"),
            ("问？答。", 1, "问？"),
        ]
        for text, least, want in cases:
            with self.subTest(text):
                self.assertEqual(clean.whole_sentences(text, least), want)

    def test_two_couplet_paragraphs_become_two_lines(self):
        cases = [
            (["调角断清秋，征人倚戍楼。春风对青冢，白日落梁州。"], ["调角断清秋，征人倚戍楼。", "春风对青冢，白日落梁州。"]),
            (["君不见，黄河之水天上来。"], ["君不见，黄河之水天上来。"]),
            (["噫吁嚱，危乎高哉！蜀道之难，难于上青天！"], ["噫吁嚱，危乎高哉！", "蜀道之难，难于上青天！"]),
            (["其一，其二，其三。其四。"], ["其一，其二，其三。其四。"]),
        ]
        for lines, want in cases:
            with self.subTest(lines[0]):
                self.assertEqual(clean.couplets(lines), want)

    def test_standard_text_changes_notes_and_whole_texts(self):
        lines = ["人生不相见，动如参与商。", "访旧半为鬼，惊呼热中肠。"]
        cases = [
            # A reading: the main text changes, the package's reading is the note.
            ([("半为鬼", "多为鬼", 1)], ["人生不相见，动如参与商。", "访旧多为鬼，惊呼热中肠。"],
             ["多为鬼，底本作“半为鬼”"]),
            # Marks only: no note.
            ([("相见，", "相见。", 1)], ["人生不相见。动如参与商。", "访旧半为鬼，惊呼热中肠。"], []),
            # The whole text where the package stops early, with our note.
            ([("note", "补全", 1), ("|", "人生不相见，动如参与商。", 2), ("|", "访旧半为鬼，惊呼热中肠。", 3),
              ("|", "焉知二十载，重上君子堂。", 4)],
             ["人生不相见，动如参与商。", "访旧半为鬼，惊呼热中肠。", "焉知二十载，重上君子堂。"], ["补全"]),
        ]
        for changes, want_lines, want_notes in cases:
            with self.subTest(changes[0][1]):
                self.assertEqual(clean.standard_text(lines, changes), (want_lines, want_notes))
        # The one poem the package copies among others.
        self.assertEqual(clean.standard_text(lines, [("|", "访旧半为鬼，惊呼热中肠。", 1)]),
                         (["访旧半为鬼，惊呼热中肠。"], []))
        with self.assertRaisesRegex(ContentError, "neither holds nor is held"):
            clean.standard_text(lines, [("|", "另一首诗。", 1)])

    def notes(self, raw, rewrites=()):
        return [n for n, _ in clean.variant_notes(raw, rewrites)]

    def test_variant_notes_in_one_form(self):
        self.assertEqual(self.notes(["明年一作：年年", "边秋一作:秋边", "回乐\x00一作：回乐", "羞通：馐；直通值"]),
                         ["明年，一作“年年”", "边秋，一作“秋边”", "羞通“馐”", "直通“值”"])

    def test_variant_notes_are_parsed_not_passed_through(self):
        cases = [
            # Two notes in one parenthesis, parted by white space, the second broken by a paragraph.
            (["夜月 一作：月夜 环\x00一作：环"], ["夜月，一作“月夜”"]),
            # Two readings of one word.
            (["不复醒 一作：不愿醒/不用醒"], ["不复醒，一作“不愿醒”，又作“不用醒”"]),
            # A character said to stand for itself, after the conversion.
            (["余 通：余"], []),
            # Nothing before 一作: the note is of the line it follows.
            ([("一作：客舍依依杨柳春", "渭城朝雨浥轻尘，客舍青青柳色新。")], ["客舍青青柳色新，一作“客舍依依杨柳春”"]),
            # Words parted from 一作 or 通 by white space only.
            (["试 一作 始", "直 通 值"], ["试，一作“始”", "直通“值”"]),
        ]
        for raw, want in cases:
            with self.subTest(raw):
                self.assertEqual(self.notes(raw), want)

    def test_a_rewrite_can_drop_or_mend_a_note(self):
        rewrites = [("阑通“栏”", "-", 1), ("劝客，一作“唤客”", "唤客，一作“劝客”", 2)]
        self.assertEqual(self.notes(["阑 通：栏；飘飘 一作：飘飖", "劝客 一作：唤客"], rewrites),
                         ["飘飘，一作“飘飖”", "唤客，一作“劝客”"])

    def test_variant_notes_quote_once_and_name_the_character_that_varies(self):
        rewrites = [("不得志，一作“意”", "不得志，“志”一作“意”", 1)]
        cases = [("娘一作：“爷”", ["娘，一作“爷”"]), ("“娘”一作“爷”", ["娘，一作“爷”"]),
                 ("羞通：“馐”", ["羞通“馐”"]), ("不得志 一作：意", ["不得志，“志”一作“意”"])]
        for raw, want in cases:
            with self.subTest(raw):
                self.assertEqual(self.notes([raw], rewrites), want)
        with self.assertRaisesRegex(ContentError, "'银篦，一作“云”' does not say which character varies"):
            clean.variant_notes(["银篦 一作：云"], rewrites)

    def test_a_note_must_name_the_text_at_its_place(self):
        lines = ["金陵子弟来相送，欲行不行各尽觞。", "风吹柳花满店香，吴姬压酒唤客尝。"]
        clean.check_variants("金陵酒肆留别", lines, [("唤客，一作“劝客”", lines[1]), ("子弟，一作“弟子”", None),
                                               ("吴姬压酒，“酒”一作“酿”", lines[1])])
        cases = [(("劝客，一作“唤客”", lines[1]), "reversed: the text reads 唤客"),
                 (("娘，一作“爷”", None), "names '娘', which is not in the text"),
                 (("唤客，一作“劝客”", lines[0]), "not in the line it follows"),
                 (("吴姬，“酒”一作“酿”", lines[1]), "says '酒' varies, which is not in '吴姬'"),
                 (("夜月月夜", None), "is not 'X，一作“Y”'")]
        for note, error in cases:
            with self.subTest(note[0]):
                with self.assertRaisesRegex(ContentError, error):
                    clean.check_variants("金陵酒肆留别", lines, [note])

    def test_tags_once_each_synonyms_as_one(self):
        rules = clean.load_tags()
        themes = rules.themes(("不在表中", "无名", "五言绝句"), ["带有地名", "咏史", "地名", "描写水", "写水", "水",
                                                      "五言绝句", "一年级上册", "新乐府辞"], skip={"五言绝句"})
        self.assertEqual(len(themes), len(set(themes)))
        self.assertEqual(len(themes), 3)
        for tag in ("五言绝句", "一年级上册", "新乐府辞"):
            self.assertNotIn(tag, themes)


class DebrisFixture(TempDir, unittest.TestCase):
    """A small package holding each kind of debris, built with fixture rules."""

    POET_DESC = ("甲乙，字文明一作初，長安人。乾符中，權德輿[嘗]常謂為五言長城。詩一卷。"
                 "    甲乙，字文明一作初，長安人。乾符中，權德輿[嘗]常謂為五言長城。詩一卷。 甲乙字文明，補詩一首。")

    def setUp(self):
        self.tmp = self.make_temp()
        self.state = os.path.join(self.tmp, "state")
        os.makedirs(self.state)
        poems = [
            {"chapter": "書事", "author": "甲乙", "paragraphs": [
                "調角斷清秋，徵人倚戍樓。春風對青冢，白日落梁州。",
                "摐金伐鼓依依寂寥(依依 一作：音書)，長願向南流。(寂寥 一作：寂寥)"]},
            {"chapter": "別詩", "author": "丙丁", "paragraphs": ["床前明月光，疑是地上霜。", "舉頭望明月，低頭思故鄉。"]},
        ]
        self.write("pkg/poems.json", json.dumps({"content": [{"type": "五言律詩", "content": poems}]},
                                                 ensure_ascii=False))
        self.write("pkg/authors.json", json.dumps([{"name": "甲乙", "desc": self.POET_DESC},
                                                   {"name": "丙丁", "desc": "丙丁，江南人。"}], ensure_ascii=False))
        self.write("pkg/tagged.json", json.dumps([
            {"author": "甲乙", "title": "書事", "paragraphs": ["調角斷清秋，徵人倚戍樓。"],
             "tags": ["帶有地名", "邊塞", "地名", "唐詩三百首", "五言律詩"]}], ensure_ascii=False))
        self.write("c/kinds.txt", "五言律诗: 五言律诗是近体诗的一种。\n")
        self.write("c/labels.txt", "poem: 【题解】\nauthor: 【作者】\nkind: 【体裁】\nthemes: 【题材】\n"
                                   "variants: 【异文】\nno_bio: 无。\n")
        self.write("c/aliases.txt", "# none\n")
        self.write("c/cleaning.txt", "[every text]\n干符 => 乾符\n𪭢 => 摐\n[biographies]\n"
                                     "字文明一作初 => 字文明，一作文初\n")
        self.write("c/tags.txt", "same: 地名 = 带有地名\npoem: 别诗 | 丙丁: +离别\n")
        self.write("c/texts.txt", "== 书事 | 甲乙\n依依寂寥 => 音书寂寥\n")
        self.write("c/intros/五言律诗.txt", "== 别诗 | 丙丁\n" + "这首诗写月夜思乡。" * 10 + "\n")
        self.write("c/poets.txt", "== 丙丁\n丙丁，唐代诗人。\n")
        p = lambda rel: os.path.join(self.tmp, rel)  # noqa: E731
        self.src = anthology.Sources(
            poems=p("pkg/poems.json"), authors=p("pkg/authors.json"), tagged=p("pkg/tagged.json"),
            kinds=p("c/kinds.txt"), labels=p("c/labels.txt"), aliases=p("c/aliases.txt"),
            cleaning=p("c/cleaning.txt"), tags=p("c/tags.txt"), texts=p("c/texts.txt"),
            intros_dir=p("c/intros"), poets=p("c/poets.txt"))

    def test_built_poem_is_clean(self):
        kinds, poems = anthology.load(self.state, self.src)
        self.assertEqual(kinds, [(1, "五言律诗")])
        debris, own = poems
        intro = debris["D_INTROSHI"]
        for left in ("干符", "[", "]", "补诗", "一作初", "𪭢", "唐诗三百首", "五言律诗、"):
            self.assertNotIn(left, intro + "".join(debris["lines"]))
        self.assertEqual(intro.count("长安人"), 1, "the biography is printed once")
        self.assertIn("【作者】甲乙：甲乙，字文明，一作文初，长安人。乾符中，权德舆尝谓为五言长城。诗一卷。", intro)
        self.assertIn("【题材】地名、边塞", intro)
        self.assertEqual(debris["lines"], ["调角断清秋，征人倚戍楼。", "春风对青冢，白日落梁州。",
                                           "摐金伐鼓音书寂寥，长愿向南流。"])
        # The package's reading becomes a note; a note naming the same reading goes.
        self.assertIn("【异文】依依，一作“音书”；音书寂寥，底本作“依依寂寥”。", intro)
        self.assertNotIn("寂寥，一作", intro)
        # No curated introduction: the poem starts with the poet.
        self.assertTrue(intro.startswith("【作者】"))
        parts = own["D_INTROSHI"].split(anthology.BREAK)
        self.assertEqual(parts[0], "【题解】" + "这首诗写月夜思乡。" * 10)
        self.assertEqual(parts[1], "【作者】丙丁：丙丁，唐代诗人。")
        self.assertEqual(parts[2], "【体裁】五言律诗是近体诗的一种。")
        self.assertEqual(parts[3], "【题材】离别")

    def test_rules_that_miss_their_poem_stop_the_build(self):
        cases = [
            ("c/texts.txt", "== 书事 | 甲乙\n不在诗中 => 在\n", "occurs 0 times"),
            ("c/texts.txt", "== 无此诗 | 甲乙\n寂寥 => 寂\n", "no poem '无此诗 | 甲乙'"),
            ("c/tags.txt", "poem: 无此诗 | 甲乙: +送别\n", "no poem '无此诗 | 甲乙'"),
            ("c/cleaning.txt", "干符 => 乾符\n", "before the first [section]"),
            ("c/cleaning.txt", "[every text]\n干符 乾符\n", "expected 'source => built'"),
            ("c/kinds.txt", "五言律诗: 近体诗。八句。\n", "one sentence"),
            ("c/poets.txt", "== 丙丁\n第一段。\n第二段。\n", "one paragraph"),
            ("c/intros/五言律诗.txt", "== 别诗 | 丙丁\n" + "这首诗写月夜思乡。" * 9 + "名句是，“举头望明月”。\n",
             "五言律诗.txt:2: the text ends on a bare quotation"),
            ("c/poets.txt", "== 丙丁\n丙丁，唐代诗人，有名句，“床前明月光”。\n", "ends on a bare quotation"),
        ]
        for rel, text, expect in cases:
            with self.subTest(expect):
                path = os.path.join(self.tmp, rel)
                with open(path, encoding="utf-8") as f:
                    before = f.read()
                self.write(rel, text)
                try:
                    with self.assertRaises(ContentError) as e:
                        anthology.load(self.state, self.src)
                    self.assertIn(expect, str(e.exception))
                finally:
                    self.write(rel, before)

    def test_check_mode_names_what_the_introductions_lack(self):
        _, poems = anthology.load(self.state, self.src)
        self.write("c/intros/五言律诗.txt", "== 别诗 | 丙丁\n太短。\n\n== 无题 | 丙丁\n" + "长" * 100 +
                   "。全诗写得很好很好。\n")
        self.write("c/intros/七言绝句.txt", "== 书事 | 甲乙\n" + "另外写一首诗篇。" * 9 + "全诗写得很好很好。\n")
        intros, bios = curated.load(self.src.intros_dir, self.src.poets)
        found = "\n".join(curated.findings(poems, intros, bios))
        self.assertIn("poem 1 书事 | 甲乙 (五言律诗): no introduction", found)
        self.assertIn("share the sentence '全诗写得很好很好。'", found)
        self.assertIn("introduction of 3 characters", found)
        self.assertIn("'无题 | 丙丁' is no 五言律诗 poem", found)
        self.assertIn("poet 甲乙: no biography", found)
        self.assertNotIn("poet 丙丁", found)


if __name__ == "__main__":
    unittest.main()
