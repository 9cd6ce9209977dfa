#!/usr/bin/env python3
"""The layering check on small trees of its own: what it lets pass, what it stops."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

FOLDERS = ["platform", "app", "data", "reader", "record", "feedback", "menu", "timed", "routes",
           "driver"]


def tree(includes):
    """A source tree whose file FOLDER/x.cpp (or main.cpp) includes each of its headers."""
    root = tempfile.mkdtemp()
    for folder in FOLDERS:
        os.makedirs(os.path.join(root, folder))
    for where, header in includes:
        path = os.path.join(root, where)
        with open(path, "a", encoding="utf-8") as f:
            f.write('#include "%s"\n' % header)
    return root


class CheckIncludesTest(unittest.TestCase):
    def test_downward_and_sideways_includes_pass(self):
        allowed = [
            ("app/a.cpp", "platform/p.h"),
            ("app/a.cpp", "data/d.h"),
            ("data/d.cpp", "app/a.h"),
            ("reader/r.cpp", "record/c.h"),
            ("timed/t.cpp", "menu/m.h"),
            ("menu/m.cpp", "reader/r.h"),
            ("routes/s.cpp", "timed/t.h"),
            ("driver/s.cpp", "routes/s.h"),
            ("main.cpp", "driver/d.h"),
            ("app/a.cpp", "nosuchfolder/x.h"),
        ]
        self.assertEqual(check_includes.faults_in(tree(allowed)), [])

    def test_every_include_up_a_layer_is_told(self):
        cases = [
            ("platform/p.cpp", "app/a.h"),
            ("data/d.cpp", "reader/r.h"),
            ("reader/r.cpp", "timed/t.h"),
            ("record/c.cpp", "menu/m.h"),
            ("timed/t.cpp", "routes/s.h"),
            ("app/a.h", "routes/s.h"),
            ("routes/s.cpp", "driver/d.h"),
        ]
        for where, header in cases:
            with self.subTest(where=where, header=header):
                faults = check_includes.faults_in(tree([(where, header)]))
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(where + ":1: "), faults[0])

    def test_a_new_folder_counts_as_a_module(self):
        root = tree([("reader/r.cpp", "shelf/s.h")])
        os.makedirs(os.path.join(root, "shelf"))
        self.assertEqual(len(check_includes.faults_in(root)), 1)


if __name__ == "__main__":
    unittest.main()
