"""A reader's clip is spoken line by line: the recorded starts are where each
line's voice begins in the encoded clip, and the readings split by line."""
import array
import os
import subprocess
import unittest

from helpers import TempDir
import clips

# Voice above this (of 32767) is speech, not the silence between lines.
LOUD = 600
# A line's start may come before its voice by the pause espeak-ng leaves, never after it.
MOST_LEAD = 0.3


def decoded(mp3):
    """The clip as the players hear it: 16-bit mono samples and their rate."""
    rate = 16000
    raw = subprocess.run(["sox", mp3, "-t", "raw", "-r", str(rate), "-e", "signed", "-b", "16",
                          "-c", "1", "-"], check=True, capture_output=True).stdout
    samples = array.array("h")
    samples.frombytes(raw[:len(raw) // 2 * 2])
    return samples, rate


def voice_onset(samples, rate, after):
    for i in range(int(after * rate), len(samples)):
        if abs(samples[i]) > LOUD:
            return i / rate
    return None


class LineTimings(TempDir, unittest.TestCase):
    def setUp(self):
        self.tmp = self.make_temp()
        self.out = os.path.join(self.tmp, "out")
        self.state = os.path.join(self.tmp, "state")
        os.makedirs(self.state)

    def test_each_line_starts_where_its_voice_begins_and_the_file_lists_it(self):
        pieces = ["chūn xiǎo. mèng hào rán.", "chūn mián bù jué xiǎo, chù chù wén tí niǎo.", "",
                  "yè lái fēng yǔ shēng, huā luò zhī duō shǎo."]
        wanted = {"gushici/chunxiao.mp3": pieces, "game51_shi_1_title.mp3": "jìng yè sī."}
        clips.build(self.out, self.state, wanted)
        with open(os.path.join(self.out, clips.LINES_FILE), encoding="utf-8") as f:
            rows = [r for r in f.read().splitlines() if not r.startswith("#")]
        self.assertEqual(len(rows), 1, "a clip said in one piece has no lines")
        name, starts = rows[0].split("\t")
        self.assertEqual(name, "gushici/chunxiao.mp3")
        starts = [float(s) for s in starts.split()]
        self.assertEqual(len(starts), 3)
        self.assertEqual(starts[1], starts[2], "an empty line begins with the next")
        samples, rate = decoded(os.path.join(self.out, "gushici/chunxiao.mp3"))
        for n, start in enumerate(starts):
            onset = voice_onset(samples, rate, start)
            self.assertIsNotNone(onset, f"line {n + 1}")
            self.assertLessEqual(onset - start, MOST_LEAD, f"line {n + 1}")
            # The start falls in the pause after the line before, not in its voice.
            before = samples[int((start - 0.03) * rate):int(start * rate)]
            self.assertLessEqual(max(abs(v) for v in before), LOUD, f"line {n + 1}")
        self.assertLess(starts[-1], len(samples) / rate)
        # Rebuilt with nothing changed: the same times, without speaking again.
        self.assertEqual(clips.build(self.out, self.state, wanted), 0)
        with open(os.path.join(self.out, clips.LINES_FILE), encoding="utf-8") as f:
            self.assertIn(rows[0], f.read())

    def test_the_reading_of_a_poem_is_cut_into_its_heading_and_lines(self):
        text = "江南。" + "江南可采莲，" + "\n" + "鱼戏莲叶间。"
        pairs = [(c, "x" if c not in "。，\n" else "") for c in text]
        heading, first, second = clips.split_speech(pairs, 3, ["江南可采莲，", "鱼戏莲叶间。"], 1)
        self.assertEqual("".join(c for c, _ in heading), "江南。")
        self.assertEqual("".join(c for c, _ in first), "江南可采莲，")
        self.assertEqual("".join(c for c, _ in second), "鱼戏莲叶间。")
        cases = [
            (["江南可采莲，", "鱼戏莲叶"], "more than the heading and the lines"),
            (["江南可采莲。", "鱼戏莲叶间。"], "line 1"),
            (["江南可采莲，鱼", "戏莲叶间。"], "line 1"),
        ]
        for lines, message in cases:
            with self.subTest(lines=lines), self.assertRaisesRegex(ValueError, message):
                clips.split_speech(pairs, 3, lines, 1)


if __name__ == "__main__":
    unittest.main()
