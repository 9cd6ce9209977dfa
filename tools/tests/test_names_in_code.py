"""Every resource file the application's source names is on the list the validator checks."""
import os
import re
import unittest

import helpers  # noqa: F401
from common import REPO_DIR
import validate

# Relative names only: an absolute path is a system file, not a resource.
LITERAL = re.compile(r'"([A-Za-z0-9_][A-Za-z0-9_/]*\.(?:png|mp3|wav|db|plist|ttf|ttc))"')


def names_in_source(root):
    found = {}
    for dirpath, _, files in os.walk(root):
        for f in files:
            if f.endswith((".cpp", ".h", ".hpp")):
                path = os.path.join(dirpath, f)
                with open(path, encoding="utf-8", errors="replace") as src:
                    for n, line in enumerate(src, 1):
                        for name in LITERAL.findall(line):
                            found.setdefault(name, f"{os.path.relpath(path, REPO_DIR)}:{n}")
    return found


PREFIX = re.compile(r"[a-z]+[0-9]+_")
# Files the app creates in its data folder; no resource holds them.
DATA_FOLDER_FILES = {"progress.db"}


def composed(suffix, listed):
    """True when the source joins a collection prefix ("game120_") to this
    literal at run time and a prefixed name is on the list."""
    prefixed = [n for n in listed if n.endswith(suffix) and PREFIX.fullmatch(n[: -len(suffix)])]
    return bool(prefixed)


class NamesInCode(unittest.TestCase):
    def test_source_literals_are_listed(self):
        files, _ = validate.load_names()
        listed = set(files)
        used = names_in_source(os.path.join(REPO_DIR, "src"))
        missing = {name: where for name, where in used.items()
                   if name not in listed and name not in DATA_FOLDER_FILES
                   and not composed(name, listed)}
        self.assertEqual(missing, {}, "names used in the source but not in content/resource_names.txt")


if __name__ == "__main__":
    unittest.main()
