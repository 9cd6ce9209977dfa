#!/usr/bin/env python3
"""Builds the library from a small made-up chinese-poetry package and checks
what the builder makes of it: copies merged with their collections, the
simplified text beside the traditional one, titles of 词 and 曲, the forms,
fame and its order, the slice, our own collections' texts, the index, and
the one line a damaged file or a missing package gives.

usage: check_library_db.py LIBRARY_DB
"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import unittest

TOOL = None


def shi(title, author, lines):
    return {"title": title, "author": author, "paragraphs": lines}


FIVE = ["白日依山盡，黃河入海流。", "欲窮千里目，更上一層樓。"]
# A poem for each form the clauses show, with the form expected.
FORMS = [
    ("五絕", ["春眠不覺曉，處處聞啼鳥。", "夜來風雨聲，花落知多少。"], "五绝"),
    ("七絕", ["朝辭白帝彩雲間，千里江陵一日還。", "兩岸猿聲啼不住，輕舟已過萬重山。"], "七绝"),
    ("五律", ["國破山河在，城春草木深。", "感時花濺淚，恨別鳥驚心。",
              "烽火連三月，家書抵萬金。", "白頭搔更短，渾欲不勝簪。"], "五律"),
    ("七律", ["風急天高猿嘯哀，渚清沙白鳥飛回。", "無邊落木蕭蕭下，不盡長江滾滾來。",
              "萬里悲秋常作客，百年多病獨登臺。", "艱難苦恨繁霜鬢，潦倒新停濁酒杯。"], "七律"),
    ("排律", ["一二三四五，六七八九十。"] * 6, "排律"),
    ("古體", ["君不見黃河之水天上來，奔流到海不復回。", "人生得意須盡歡，莫使金樽空對月。"], "古体"),
    ("殘句", ["野火燒不盡，春風吹又生。"], None),
]


def write(root, rel, data):
    path = os.path.join(root, "dist", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        if isinstance(data, str):
            f.write(data)
        else:
            json.dump(data, f, ensure_ascii=False)


def package(root):
    write(root, "quantangshi/唐诗三百首.json", [shi("登鸛雀樓", "王之渙", FIVE)])
    write(root, "quantangshi/poet.tang.0.json",
          [shi("登鸛雀樓", "王之渙", ["白日依山盡，黃河入海流！", "欲窮千里目，更上一層樓。"])] +
          [shi(t, "某甲", lines) for t, lines, _ in FORMS])
    write(root, "quantangshi/poet.tang.1000.json", [shi("靜夜思", "李白", ["牀前看月光，疑是地上霜。",
                                                                        "舉頭望山月，低頭思故鄉。"])])
    write(root, "quantangshi/poet.song.0.json",
          [shi("句", "某乙", ["甲乙丙丁戊，己庚辛壬癸。", "子丑寅卯辰，巳午未申酉。"]),
           shi("句", "某乙", ["天地玄黃宇，宙洪荒日月。", "盈昃辰宿列，張寒來暑往。"])])
    write(root, "songci/ci.song.0.json",
          [{"author": "蘇軾", "rhythmic": "水调歌头", "paragraphs": ["明月几时有？把酒问青天。"]}])
    write(root, "wudaishici/huajianji/huajianji-1-juan.json",
          [{"author": "温庭筠", "rhythmic": "菩萨蛮", "title": "菩萨蛮 其一",
            "paragraphs": ["小山重叠金明灭，鬓云欲度香腮雪。"]}])
    write(root, "yuanqu/yuanqu.json",
          [{"author": "关汉卿", "title": "诈妮子调风月・仙吕/点绛唇", "paragraphs": ["半世为人，不曾教大人心困。"]}])
    write(root, "shijing/shijing.json",
          [{"title": "关雎", "chapter": "国风", "section": "周南", "content": ["关关雎鸠，在河之洲。"]}])
    write(root, "rank/poet/poet.song.rank.0.json",
          [{"author": "李白", "title": "靜夜思", "baidu": 900, "so360": 800, "bing": 700,
            "bing_en": 600, "google": 500},
           {"author": "某甲", "title": "五律", "baidu": 10, "so360": 90000, "bing": 20,
            "bing_en": 30, "google": 40},
           {"author": "某乙", "title": "句", "baidu": 1000, "so360": 1000, "bing": 1000,
            "bing_en": 1000, "google": 1000}])
    write(root, "rank/ci/ci.song.rank.0.json",
          [{"author": "苏轼", "rhythmic": "水调歌头", "baidu": 300, "so360": 300, "bing": 300,
            "bing_en": 300, "google": 300}])


def curated(path):
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE t_shi (D_ID INTEGER PRIMARY KEY, D_TITLE TEXT, D_AUTHOR TEXT, D_SHI TEXT)")
    db.execute("INSERT INTO t_shi VALUES (11, '静夜思', '李白', ?)",
               ("床前明月光，疑是地上霜。\\r\\n举头望明月，低头思故乡。",))
    db.execute("INSERT INTO t_shi VALUES (12, '新作', '无名', '一二三四五，上山打老虎。')")
    db.commit()
    db.close()


def build(root, out, *extra):
    return subprocess.run([TOOL, "--package", root, "--out", out] + list(extra),
                          capture_output=True, text=True)


def decode(blob):
    ids, last, gap, shift = [], 0, 0, 0
    for b in blob:
        gap |= (b & 0x7F) << shift
        if b & 0x80:
            shift += 7
            continue
        last += gap
        ids.append(last)
        gap, shift = 0, 0
    return ids


class LibraryDbTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.root = os.path.join(cls.tmp.name, "chinese-poetry")
        package(cls.root)
        cls.anthology = os.path.join(cls.tmp.name, "velmora_v3.db")
        curated(cls.anthology)
        cls.out = os.path.join(cls.tmp.name, "out", "velmora_library.db")
        proc = build(cls.root, cls.out, "--anthology", cls.anthology)
        assert proc.returncode == 0, proc.stderr
        cls.db = sqlite3.connect(cls.out)
        cls.db.row_factory = sqlite3.Row

    @classmethod
    def tearDownClass(cls):
        cls.db.close()
        cls.tmp.cleanup()

    def rows(self, sql, *params):
        return self.db.execute(sql, params).fetchall()

    def one(self, title):
        found = self.rows("SELECT t.*, coalesce(f.name, '') AS form_name FROM t_text t "
                          "LEFT JOIN t_form f ON f.num = t.form WHERE title = ?", title)
        self.assertEqual(len(found), 1, title)
        return found[0]

    def test_copies_merge_keeping_every_collection(self):
        t = self.one("登鹳雀楼")
        self.assertEqual(t["collections"], "唐诗三百首、全唐诗")
        self.assertEqual((t["author"], t["author_t"], t["title_t"]), ("王之涣", "王之渙", "登鸛雀樓"))
        self.assertEqual(t["body"], "白日依山尽，黄河入海流。\n欲穷千里目，更上一层楼。")

    def test_forms_from_the_clauses(self):
        for title, _, form in FORMS:
            with self.subTest(title):
                found = self.rows("SELECT coalesce(f.name, '') FROM t_text t LEFT JOIN t_form f "
                                  "ON f.num = t.form WHERE t.title_t = ?", title)
                self.assertEqual(found[0][0], form or "")

    def test_titles_of_ci_and_qu(self):
        cases = [("水调歌头", "", "苏轼", "词", "宋"), ("菩萨蛮", "其一", "温庭筠", "词", "五代"),
                 ("仙吕/点绛唇", "诈妮子调风月", "关汉卿", "曲", "元"),
                 ("关雎", "国风·周南", "佚名", "古体", "先秦")]
        for title, subtitle, author, form, dynasty in cases:
            with self.subTest(title):
                t = self.rows("SELECT t.subtitle, t.author, f.name, d.name FROM t_text t "
                              "JOIN t_form f ON f.num = t.form JOIN t_dynasty d ON d.num = t.dynasty "
                              "WHERE t.title = ?", title)
                self.assertEqual(tuple(t[0]), (subtitle, author, form, dynasty))

    def test_ranked_by_fame_with_our_collections_first(self):
        order = [r["title"] for r in self.rows("SELECT title FROM t_text ORDER BY id")]
        # Ours (the curated 静夜思, then one only ours holds), 唐诗三百首, then by
        # the least engine count: 五律's 90000 is one engine's alone.
        self.assertEqual(order[:3], ["静夜思", "新作", "登鹳雀楼"])
        self.assertEqual(order[3:5], ["句", "句"])  # 1000 shared by the two
        self.assertEqual(order[5:7], ["水调歌头", "五律"])
        fames = [r["fame"] for r in self.rows("SELECT fame FROM t_text ORDER BY id")]
        self.assertEqual(fames, sorted(fames, reverse=True))
        self.assertEqual(self.rows("SELECT fame FROM t_text WHERE title = '句'")[0][0], 500)
        self.assertEqual(self.one("五绝")["fame"], 0)  # no figure: the lowest

    def test_our_text_replaces_the_corpus_reading_and_links_back(self):
        t = self.one("静夜思")
        self.assertEqual((t["curated"], t["curated_id"]), ("anthology", 11))
        self.assertEqual(t["body"], "床前明月光，疑是地上霜。\n举头望明月，低头思故乡。")
        self.assertIn("床前明月光", t["body_t"].replace("牀", "床"))
        self.assertEqual(t["collections"], "全唐诗")
        new = self.one("新作")
        self.assertEqual((new["curated"], new["curated_id"], new["collections"]), ("anthology", 12, ""))

    def test_the_index_names_the_rows_that_hold_a_gram(self):
        def ids(field, gram):
            r = self.rows("SELECT ids FROM t_search_gram WHERE field = ? AND gram = ?", field, gram)
            return decode(r[0][0]) if r else []
        pair = lambda a, b: ((ord(a) + 1) << 21) | ord(b)
        across = lambda a, b: (1 << 42) | pair(a, b)
        holding = lambda col, text: [r[0] for r in self.rows(
            "SELECT id FROM t_text WHERE instr(%s, ?) > 0 ORDER BY id" % col, text)]
        self.assertEqual(ids("text", pair("明", "月")), holding("body", "明月"))
        self.assertEqual(ids("text", across("床", "明")), holding("body", "床前明"))
        self.assertEqual(ids("author", ord("李")), holding("author", "李"))
        self.assertEqual(ids("title", pair("其", "一")), holding("(title || ' ' || subtitle)", "其一"))
        form = self.rows("SELECT num FROM t_form WHERE name = '曲'")[0][0]
        self.assertEqual(ids("form", form), [r[0] for r in self.rows("SELECT id FROM t_text WHERE form = ?", form)])
        total = self.rows("SELECT count(*) FROM t_text")[0][0]
        self.assertEqual(ids("all", 0), list(range(1, total + 1)))
        self.assertEqual(len(self.rows("SELECT 1 FROM t_search_gram WHERE field = 'format' AND gram = 1")), 1)

    def test_a_slice_keeps_the_most_famous(self):
        out = os.path.join(self.tmp.name, "slice.db")
        proc = build(self.root, out, "--anthology", self.anthology, "--limit", "3")
        self.assertEqual(proc.returncode, 0, proc.stderr)
        db = sqlite3.connect(out)
        self.assertEqual([r[0] for r in db.execute("SELECT title FROM t_text ORDER BY id")],
                         ["静夜思", "新作", "登鹳雀楼"])
        db.close()

    def test_bad_input_is_one_line(self):
        broken = os.path.join(self.tmp.name, "broken")
        package(broken)
        write(broken, "quantangshi/poet.tang.2000.json", '[{"title": "斷')
        out = os.path.join(self.tmp.name, "broken.db")
        cases = [
            ([broken, out], 1, "poet.tang.2000.json: not a JSON list of texts"),
            ([os.path.join(self.tmp.name, "nowhere"), out + "2"], 1, "no chinese-poetry package at"),
            ([self.root, out + "3", "--anthology", os.path.join(self.tmp.name, "missing.db")], 1,
             "missing.db"),
        ]
        for (root, target, *extra), code, message in cases:
            with self.subTest(message):
                proc = build(root, target, *extra)
                self.assertEqual(proc.returncode, code)
                self.assertEqual(len(proc.stderr.strip().splitlines()), 1, proc.stderr)
                self.assertIn(message, proc.stderr)
        # The rest of the corpus is still built.
        db = sqlite3.connect(out)
        self.assertGreater(db.execute("SELECT count(*) FROM t_text").fetchone()[0], 5)
        db.close()
        self.assertFalse(os.path.exists(out + "2"))


if __name__ == "__main__":
    TOOL = os.path.abspath(sys.argv.pop(1))
    unittest.main()
