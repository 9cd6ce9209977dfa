"""The review draw: a seed gives one sample, and each line comes with the words its clip speaks."""
import os
import sys
import unittest

from helpers import TempDir

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "review"))
import draw  # noqa: E402
import gushici  # noqa: E402


class Draw(TempDir, unittest.TestCase):
    def test_a_seed_draws_one_sample_without_repeats_or_weightless_items(self):
        weights = [0, 1, 4, 9, 16, 25, 0, 49]
        picks = draw.draw(range(8), weights, 6, 2027)
        self.assertEqual(picks, draw.draw(range(8), weights, 6, 2027))
        self.assertEqual(len(set(picks)), 6)
        self.assertNotIn(0, picks)
        self.assertNotIn(6, picks)
        self.assertNotEqual(draw.draw(range(8), weights, 6, 1), draw.draw(range(8), weights, 6, 2))

    def test_every_poem_of_both_collections_comes_with_its_clip_line_by_line(self):
        poems = draw.poems_with_speech(self.make_temp())
        self.assertEqual(len(poems), 320 + len(gushici.load()[0]))
        by_name = {name: lines for name, _, lines in poems}
        lines = by_name["长恨歌（白居易）"]
        self.assertEqual(lines[19][0], "花钿委地无人收翠翘金雀玉搔头")
        self.assertIn("cuì qiáo", lines[19][1])
        for name, heading, lines in poems:
            self.assertTrue(heading.endswith("."), name)
            for text, piece in lines:
                self.assertEqual(len(text), len(piece.split()), f"{name}: {text}")

    def test_poems_can_say_their_collection(self):
        poems = draw.poems_with_speech(self.make_temp(), with_collection=True)
        self.assertEqual({c for *_, c in poems}, {"anthology", "gushici"})
        self.assertEqual([c for *_, c in poems][:320], ["anthology"] * 320)


if __name__ == "__main__":
    unittest.main()
