"""The validator passes what the builders make and catches each kind of fault."""
import os
import sqlite3
import unittest

from helpers import TempDir
import anthology
import gushici
import strings_plist
import validate


def errors_of(fn, *args):
    err = validate.Report()
    fn(*args, err)
    return err.errors


class StringsChecks(TempDir, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        import tempfile
        cls._state = tempfile.TemporaryDirectory()
        cls.data, cls.clips = strings_plist.build(cls._state.name)

    @classmethod
    def tearDownClass(cls):
        cls._state.cleanup()

    def test_built_strings_pass(self):
        self.assertEqual(errors_of(validate.check_strings, dict(self.data)), [])
        self.assertEqual(len(self.clips), 40 * 6 + 45 * 6)

    def test_each_fault_is_found(self):
        def drop(key):
            return lambda s: s.pop(key)

        def put(key, value):
            return lambda s: s.__setitem__(key, value)

        py = self.data["game51_shi_1_content1_py"]
        cases = [
            ("quiz line width", put("game401_c_3_num", "6"), "quiz poem 3"),
            ("quiz missing piece", drop("game401_c2_5_4"), "quiz poem 5: line 2 position 4"),
            ("quiz title piece of two", put("game401_ti_7_1", "静夜"), "quiz poem 7: title pieces"),
            ("41st quiz poem", put("game401_c_41_num", "5"), "more than 40 quiz poems"),
            ("level with mark", put("game590_s_9", "床前明月，"), "level 9"),
            ("level of six", put("game590_s_10", "床前明月光光"), "level 10"),
            ("level with four-byte char", put("game590_s_11", "𠀀前明月光"), "level 11"),
            ("missing level", drop("game590_s_105"), "level 105"),
            ("106th level", put("game590_s_106", "床前明月光"), "more than 105 levels"),
            ("pinyin short", put("game51_shi_1_content1_py", py.rsplit(" ", 1)[0]), "pinyin pieces"),
            ("no bars over mark", put("game51_shi_1_content1_py", py.replace("||", "a")), "must have '||'"),
            ("toneless syllable", put("game51_shi_2_title_py", "chun xiǎo"), "has pinyin 'chun'"),
            ("title of eleven", put("game51_shi_3_title", "一二三四五六七八九十一"), "11 characters"),
            ("author of four", put("game51_shi_4_author", "欧阳文忠"), "4 characters"),
            ("full text", put("game51_shi_5_content", "床前明月光，"), "full text"),
            ("no description", drop("game51_shi_6_des"), "no description"),
            ("mark inside line", put("game51_shi_7_content2", "春眠，不觉晓。"), "characters"),
            ("traditional", put("game590_s_12", "舉頭望明月"), "game590_s_12 holds traditional"),
        ]
        for name, mutate, expect in cases:
            with self.subTest(name):
                s = dict(self.data)
                mutate(s)
                errs = errors_of(validate.check_strings, s)
                self.assertTrue(any(expect in e for e in errs), f"{expect!r} not in {errs[:3]}")


class DatabaseChecks(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()

    def anthology_db(self):
        kinds, poems = anthology.load(self.tmp)
        anthology.write_db(os.path.join(self.tmp, "velmora_v3.db"), kinds, poems)
        return sqlite3.connect(os.path.join(self.tmp, "velmora_v3.db"))

    def test_anthology_passes_then_faults_are_found(self):
        db = self.anthology_db()
        self.assertEqual(errors_of(validate.check_anthology, self.tmp), [])
        cases = [
            ("gap in kinds", "UPDATE t_kind SET D_NUM = 9 WHERE D_NUM = 7", "without gaps"),
            ("real newline", "UPDATE t_shi SET D_SHI = replace(D_SHI, '\\r\\n', char(10)) WHERE D_ID = 3",
             "poem 3: line breaks"),
            ("traditional", "UPDATE t_shi SET D_TITLE = '靜夜思' WHERE D_ID = 11", "traditional"),
            ("kind name", "UPDATE t_shi SET D_KIND = '乐府' WHERE D_ID = 1", "poem 1: D_KIND"),
            ("missing poem", "DELETE FROM t_shi WHERE D_ID = 200", "D_ID must run 1..320"),
        ]
        for name, sql, expect in cases:
            with self.subTest(name):
                db = self.anthology_db()
                db.execute(sql)
                db.commit()
                errs = errors_of(validate.check_anthology, self.tmp)
                self.assertTrue(any(expect in e for e in errs), f"{expect!r} not in {errs[:3]}")

    def gushici_db(self, count):
        poems = [{"id": i, "title": f"题{i}", "author": "" if i % 10 == 0 else "李白", "dynasty": "唐",
                  "filename": f"p{i}", "content": "床前明月光，#疑是地上霜。", "yiwen": "译",
                  "zhushi": "注", "shangxi": "赏"} for i in range(1, count + 1)]
        authors = {"李白": {"name": "李白", "dynasty": "唐", "jianjie": "诗人"}}
        gushici.write_db(os.path.join(self.tmp, "gushici.db"), poems, authors)
        return sqlite3.connect(os.path.join(self.tmp, "gushici.db"))

    def test_gushici_passes_then_faults_are_found(self):
        self.gushici_db(100)
        errs = []
        err = validate.Report()
        count, clips = validate.check_gushici(self.tmp, err)
        self.assertEqual((count, len(clips), err.errors), (100, 100, []))
        cases = [
            ("too few", lambda: self.gushici_db(99), None, "at least 100"),
            ("no jianjie", lambda: self.gushici_db(100), "UPDATE t_author SET d_jianjie = ''", "no introduction"),
            ("newline", lambda: self.gushici_db(100),
             "UPDATE t_shici SET d_content = replace(d_content, '#', char(10)) WHERE id = 4", "poem 4: lines"),
            ("empty yiwen", lambda: self.gushici_db(100), "UPDATE t_shici SET d_yiwen = '' WHERE id = 5",
             "poem 5: empty d_yiwen"),
            ("quoted twice", lambda: self.gushici_db(100), "UPDATE t_shici SET d_zhushi = '注““爷””' WHERE id = 6",
             "poem 6 d_zhushi: a doubled quotation mark"),
        ]
        for name, make, sql, expect in cases:
            with self.subTest(name):
                db = make()
                if sql:
                    db.execute(sql)
                    db.commit()
                err = validate.Report()
                validate.check_gushici(self.tmp, err)
                errs = err.errors
                self.assertTrue(any(expect in e for e in errs), f"{expect!r} not in {errs[:3]}")


class Names(unittest.TestCase):
    def test_ranges_expand_with_their_padding(self):
        self.assertEqual(validate.expand("shi_{008..011}.mp3"),
                         ["shi_008.mp3", "shi_009.mp3", "shi_010.mp3", "shi_011.mp3"])
        self.assertEqual(validate.expand("c{1..2}_{9..10}"), ["c1_9", "c1_10", "c2_9", "c2_10"])

    def test_list_covers_every_kind_of_resource(self):
        files, keys = validate.load_names()
        for name in ("strings.plist", "velmora_v3.db", "gushici.db", "fonts/huawenyuanti.ttf",
                     "game120_shi/shi_320.mp3", "game51_shi_45_content4.mp3", "game590_buttonclick.wav",
                     "firework6.png", "game630_playset_radio_on.png"):
            self.assertIn(name, files)
        self.assertIn("loading", keys)
        self.assertIn("game590_s_105", keys)


class GlyphChecks(TempDir, unittest.TestCase):
    """Every character shown is drawn by a bundled font; the fixture folder links the
    fonts the builder bundles."""

    def setUp(self):
        import build
        import plistlib
        self.tmp = self.make_temp()
        os.makedirs(os.path.join(self.tmp, "fonts"))
        for rel, src in build.FONTS.items():
            os.symlink(src, os.path.join(self.tmp, rel))
        def plist(data):
            with open(os.path.join(self.tmp, "strings.plist"), "wb") as f:
                plistlib.dump(data, f)
        self.plist = plist

    def test_a_character_no_font_has_fails_and_extension_planes_pass(self):
        # 𪭢 (extension B) and 㧑 (extension A): drawn only by the fallback fonts.
        self.plist({"ok": "床前明月光 𪭢㧑 100%", "bad": "诗\U000F0001"})
        errs = errors_of(validate.check_glyphs, self.tmp)
        self.assertEqual(len(errs), 1, errs)
        self.assertIn("U+F0001", errs[0])
        self.assertIn("strings.plist: bad", errs[0])

    def test_database_texts_are_checked_too(self):
        self.plist({"ok": "诗"})
        db = sqlite3.connect(os.path.join(self.tmp, "gushici.db"))
        db.execute("CREATE TABLE t_author (id INTEGER, d_jianjie TEXT)")
        db.execute("INSERT INTO t_author VALUES (1, '生平\U000F0002')")
        db.commit()
        db.close()
        errs = errors_of(validate.check_glyphs, self.tmp)
        self.assertTrue(any("gushici.db: t_author row 1 d_jianjie" in e for e in errs), errs)

    def test_without_fonts_nothing_passes(self):
        for f in os.listdir(os.path.join(self.tmp, "fonts")):
            os.unlink(os.path.join(self.tmp, "fonts", f))
        self.plist({"ok": "诗"})
        self.assertTrue(errors_of(validate.check_glyphs, self.tmp))


class AnthologyDebris(unittest.TestCase):
    def test_left_debris_is_found(self):
        clean_intro = "【作者】甲：甲，长安人。官至刺史，有集十卷。"
        cases = [
            ("era name", clean_intro + "干符中卒。", "'干符'"),
            ("bracket", clean_intro.replace("官至", "官[至]至"), "'['"),
            ("supplement", clean_intro + "补诗一首。", "'补诗'"),
            ("doubled", clean_intro + "甲，长安人。官至刺史，有集十卷。", "printed twice"),
            ("control", clean_intro + "\x00", "control character"),
            ("quoted twice", clean_intro + "【异文】娘，一作““爷””。", "doubled quotation mark '““'"),
            ("bare quotation", "【题解】写边塞，讽意深刻，“不问苍生问鬼神”。\\r\\n" + clean_intro, "ends on a bare quotation"),
        ]
        self.assertEqual(errors_of(validate.check_anthology_texts, [(1, "题", "诗。", clean_intro)]), [])
        for name, intro, expect in cases:
            with self.subTest(name):
                errs = errors_of(validate.check_anthology_texts, [(1, "题", "诗。", intro)])
                self.assertTrue(any(expect in e for e in errs), errs)


if __name__ == "__main__":
    unittest.main()


class ModeChecks(TempDir, unittest.TestCase):
    """Resources another user cannot read fail the validator; the builders' last
    step makes them readable."""

    def test_an_unreadable_file_or_folder_fails_until_settled(self):
        import common
        self.tmp = self.make_temp()
        os.chmod(self.tmp, 0o755)
        good = self.write("menubg.png", "x")
        hidden = self.write("btn_start1.png", "x")
        os.chmod(good, 0o644)
        os.chmod(hidden, 0o600)
        inner = os.path.join(self.tmp, "game120_shi")
        os.makedirs(inner, mode=0o700)
        os.chmod(inner, 0o700)
        clip = self.write("game120_shi/shi_001.mp3", "x")
        os.chmod(clip, 0o640)
        errs = errors_of(validate.check_modes, self.tmp)
        self.assertEqual(len(errs), 3, errs)
        self.assertIn("btn_start1.png is mode 0600", errs[0] + errs[1] + errs[2])
        self.assertTrue(any(e.startswith("game120_shi is mode 0700") for e in errs), errs)
        self.assertEqual(common.settle_modes(self.tmp), 3)
        self.assertEqual(errors_of(validate.check_modes, self.tmp), [])
        self.assertEqual(os.stat(clip).st_mode & 0o777, 0o644)
