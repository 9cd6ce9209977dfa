"""Checks the art builder on a tiny recipe set: output, stamps, atomic writes, errors.

    /usr/bin/python3 -m unittest tools/art/test_build.py
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join(HERE, "build.py")

PICTURES = """\
colour paper        #efe4cb
colour paper_light  #f8f1e0
colour paper_dim    #d6cfc2
colour ink          #2a2521
colour ink_soft     #5b524a
colour ink_panel    #2e2a27
colour ink_top      #1c2026
colour ink_bottom   #3d3b38
colour night_top    #121a26
colour night_bottom #3a3a40
colour mist         #dcd7ca
colour vermilion    #c23b22
colour gold         #d9a441
colour stone        #a49d93
colour stone_dark   #6d675f
colour wood         #8a5a35
colour jade         #3f7f6a
picture ok.png 96x56 button text=确定
sequence spark 1..3 40x40 anim effect=twinkle
"""
SOUNDS = "effect tap.wav type=click\n"


class BuildTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.out = os.path.join(self.dir, "out")
        self.pics = os.path.join(self.dir, "pictures.txt")
        self.snds = os.path.join(self.dir, "sounds.txt")
        self.write(self.pics, PICTURES)
        self.write(self.snds, SOUNDS)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write(self, path, text):
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run_build(self):
        return subprocess.run([sys.executable, BUILD, "--out", self.out, "--jobs", "2",
                               "--pictures", self.pics, "--sounds", self.snds],
                              capture_output=True, text=True)

    def test_builds_every_recipe_then_nothing_when_unchanged(self):
        first = self.run_build()
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertIn("5 built, 0 up to date", first.stdout)
        names = sorted(f for f in os.listdir(self.out) if not f.startswith("."))
        self.assertEqual(names, ["ok.png", "spark1.png", "spark2.png", "spark3.png", "tap.wav"])
        with open(os.path.join(self.out, "tap.wav"), "rb") as f:
            self.assertEqual(f.read(4), b"RIFF")
        self.assertFalse([f for f in os.listdir(self.out) if f.startswith(".art-tmp")])
        second = self.run_build()
        self.assertIn("0 built, 5 up to date", second.stdout)

    def test_changed_recipe_rebuilds_only_its_picture(self):
        self.run_build()
        self.write(self.pics, PICTURES.replace("text=确定", "text=返回"))
        res = self.run_build()
        self.assertIn("1 built, 4 up to date", res.stdout)

    def test_deleted_output_and_removed_recipe(self):
        self.run_build()
        os.unlink(os.path.join(self.out, "spark2.png"))
        self.write(self.pics, PICTURES.replace("picture ok.png 96x56 button text=确定\n", ""))
        res = self.run_build()
        self.assertIn("1 built", res.stdout)
        self.assertTrue(os.path.exists(os.path.join(self.out, "spark2.png")))
        self.assertFalse(os.path.exists(os.path.join(self.out, "ok.png")))

    def test_malformed_recipes_stop_with_file_and_line(self):
        cases = [
            ("picture ok.png 96x56 buton text=确定", "unknown picture kind 'buton'"),
            ("picture ok.png 96x56x button text=确定", "size must be WxH"),
            ("picture ok.png 96x56 button text=确定 shape=blob", "'shape' must be one of"),
            ("picture ok.png 96x56 button text=确定 fill=purple", "unknown colour 'purple'"),
            ("picture ok.png 96x56 button text=确定 text=再", "key 'text' given twice"),
            ("picture ok.jpg 96x56 button text=确定", "picture name must be a plain .png name"),
            ("sequence spark 3..1 40x40 anim effect=twinkle", "range must be FIRST..LAST"),
        ]
        good = "picture ok.png 96x56 button text=确定"
        for bad, message in cases:
            with self.subTest(bad=bad):
                target = good if bad.startswith("picture") else \
                    "sequence spark 1..3 40x40 anim effect=twinkle"
                no = PICTURES.splitlines().index(target) + 1
                self.write(self.pics, PICTURES.replace(target, bad))
                res = self.run_build()
                self.assertEqual(res.returncode, 1)
                self.assertIn(f"{self.pics}:{no}: {message}", res.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.out, "ok.png")))

    def test_malformed_sound_stops_with_file_and_line(self):
        self.write(self.snds, SOUNDS + "effect boom.mp3 type=click pitch=40\n")
        res = self.run_build()
        self.assertEqual(res.returncode, 1)
        self.assertIn(f"{self.snds}:2: 'pitch' must lie in -12..12", res.stderr)


if __name__ == "__main__":
    unittest.main()
