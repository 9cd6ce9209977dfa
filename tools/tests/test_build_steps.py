"""Builds never leave half-made files, rebuild only what changed, and stop on bad content."""
import contextlib
import io
import os
import unittest

from helpers import TempDir
import anthology
import build
import clips
import gushici


class AtomicWrites(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()

    def test_failed_database_write_keeps_the_old_file(self):
        path = os.path.join(self.tmp, "velmora_v3.db")
        with open(path, "wb") as f:
            f.write(b"previous")
        bad = [{"D_ID": 1, "D_TITLE": None, "D_AUTHOR": "a", "D_KIND": "k", "D_KIND_ID": 1,
                "lines": ["x"], "D_INTROSHI": "i"}]
        with self.assertRaises(Exception):
            anthology.write_db(path, [(1, "k")], bad)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), b"previous")
        self.assertEqual(os.listdir(self.tmp), ["velmora_v3.db"])

    def test_failed_second_collection_write_leaves_no_file(self):
        path = os.path.join(self.tmp, "gushici.db")
        poem = {"id": 1, "title": "t", "author": "", "dynasty": "唐", "filename": "same",
                "content": "a#b", "yiwen": "y", "zhushi": "z", "shangxi": "s"}
        with self.assertRaises(Exception):
            gushici.write_db(path, [poem, dict(poem, id=2)], {})  # d_filename is unique
        self.assertEqual(os.listdir(self.tmp), [])


class IncrementalClips(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()
        self.out = os.path.join(self.tmp, "out")
        self.state = os.path.join(self.tmp, "state")
        os.makedirs(self.state)

    def mtimes(self):
        return {f: os.stat(os.path.join(self.out, "c", f)).st_mtime_ns
                for f in sorted(os.listdir(os.path.join(self.out, "c")))}

    def test_only_changed_clips_are_made_again(self):
        wanted = {"c/a.mp3": "chūn xiǎo.", "c/b.mp3": "jìng yè sī.", "c/c.mp3": "jiāng xuě."}
        self.assertEqual(clips.build(self.out, self.state, wanted), 3)
        before = self.mtimes()
        self.assertEqual(clips.build(self.out, self.state, wanted), 0)
        self.assertEqual(self.mtimes(), before)
        wanted["c/b.mp3"] = "jìng yè sī, lǐ bái."
        self.assertEqual(clips.build(self.out, self.state, wanted), 1)
        after = self.mtimes()
        self.assertEqual(after["a.mp3"], before["a.mp3"])
        self.assertNotEqual(after["b.mp3"], before["b.mp3"])
        del wanted["c/c.mp3"]
        self.assertEqual(clips.build(self.out, self.state, wanted), 0)
        self.assertEqual(sorted(os.listdir(os.path.join(self.out, "c"))), ["a.mp3", "b.mp3"])

    def test_a_deleted_clip_is_made_again(self):
        wanted = {"c/a.mp3": "chūn xiǎo."}
        clips.build(self.out, self.state, wanted)
        os.unlink(os.path.join(self.out, "c/a.mp3"))
        self.assertEqual(clips.build(self.out, self.state, wanted), 1)
        with open(os.path.join(self.out, "c/a.mp3"), "rb") as f:
            self.assertIn(f.read(3)[:2], (b"ID", b"\xff\xfb", b"\xff\xf3"))


class BadContentStopsTheBuild(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()
        old = gushici.ROOT
        gushici.ROOT = os.path.join(self.tmp, "gushici")
        self.addCleanup(setattr, gushici, "ROOT", old)

    def test_error_names_the_line_and_nothing_is_written_for_it(self):
        self.write("gushici/poems/001.txt", "title: 静夜思\nauthor 李白\n")
        out = os.path.join(self.tmp, "out")
        stderr = io.StringIO()
        with contextlib.redirect_stderr(stderr), contextlib.redirect_stdout(io.StringIO()):
            code = build.main(["--out", out, "--skip-art", "--quiet"])
        self.assertEqual(code, 1)
        self.assertIn("001.txt:2: expected 'name: value'", stderr.getvalue())
        self.assertFalse(os.path.exists(os.path.join(out, "gushici.db")))
        self.assertFalse(any(f.startswith(".tmp-") for f in os.listdir(out)))


if __name__ == "__main__":
    unittest.main()
