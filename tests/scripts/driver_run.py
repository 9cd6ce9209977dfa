"""What the script checks share: running the real binary on a script in
virtual time, reading its dumps, collecting failed checks."""
import json
import re
import os
import plistlib
import subprocess
import sys

CLOCK = "1767225600"  # 2026-01-01 00:00 UTC
SKIP = 77  # ctest's exit code for a skipped check
# The six recorded rows of a poem, as their strings.plist keys and clip names end.
POEM_ROWS = ("title", "author", "content1", "content2", "content3", "content4")


def script_args():
    """VELMORA RESOURCES SCRIPTS_DIR from the command line, as absolute paths."""
    return tuple(os.path.abspath(p) for p in sys.argv[1:4])


def skipped():
    print("the full resource folder is not built: skipped")
    return SKIP


def resource_strings(resources):
    """The texts of the resources' strings.plist; empty when it is missing."""
    path = os.path.join(resources, "strings.plist")
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        return plistlib.load(f)


def run_script(velmora, resources, data, script, cwd, env=None, timeout=300, size=None):
    """Runs `script` headless (in a window of `size`, "WxH", when given); stops the
    check with velmora's own message when it fails."""
    window = ["--size", size] if size else []
    proc = subprocess.run([velmora, "--headless", "--resources", resources, "--data", data,
                           "--script", os.path.abspath(script), "--clock", CLOCK] + window,
                          cwd=cwd, env=env, capture_output=True, text=True, timeout=timeout)
    if proc.returncode != 0:
        sys.exit("%s: velmora exited %d: %s" % (os.path.basename(script), proc.returncode,
                                                 proc.stderr.strip()))


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def script_runner(velmora, resources, scripts, timeout=300):
    """run(script, work, data), a script of `scripts` run in `work` on the data folder
    `data`, and load(work, name), a dump it wrote there."""
    def run(script, work, data):
        run_script(velmora, resources, data, os.path.join(scripts, script), work, timeout=timeout)

    def load_in(work, name):
        return load(os.path.join(work, name))

    return run, load_in


def texts(dump):
    """Every label text of a dump, in draw order."""
    return [n["text"] for n in dump["nodes"] if n["type"] == "Label" and n["text"] is not None]


def shorten(title):
    """A list row's title: more than 24 bytes are cut at a character boundary, then ".."."""
    raw = title.encode("utf-8")
    if len(raw) <= 24:
        return title
    return raw[:24].decode("utf-8", errors="ignore") + ".."


def made_rows(dump, item_picture):
    """{row index: title} of the list rows the list has made (the rows in view and a
    few beyond): the leftmost label inside each row's `item_picture` button."""
    found, row = {}, None
    labels = [n for n in dump["nodes"] if n["type"] == "Label"]
    for n in dump["nodes"]:
        if n.get("index") is not None:
            row = n["index"]
        if n["type"] == "Button" and n["picture"] == item_picture:
            x0, y0, x1, y1 = n["box"]
            inside = [l for l in labels if x0 <= l["x"] <= x1 and y0 <= l["y"] <= y1]
            inside.sort(key=lambda l: l["x"])
            found[row] = inside[0]["text"] if inside else None
    return found


def clip_plays(dump):
    return [e["file"] for e in dump["audio"] if e["channel"] == "clip" and e["op"] == "play"]


def time_line(dump):
    """A reader's "mm:ss / mm:ss" line, or None."""
    lines = [t for t in texts(dump) if re.fullmatch(r"\d\d:\d\d / \d\d:\d\d", t)]
    return lines[0] if lines else None


def seconds(line, half):
    m, s = line.split(" / ")[half].split(":")
    return int(m) * 60 + int(s)


def centred_module(dump):
    """The gate's module picture nearest the middle of the window, and its distance."""
    middle = dump["window"][0] / 2
    cards = [n for n in dump["nodes"] if n["type"] == "Button"
             and (n["picture"] or "").startswith("gatebg_")]
    best = min(cards, key=lambda n: abs(n["x"] - middle))
    return int(best["picture"][len("gatebg_"):-len(".png")]), abs(best["x"] - middle)


class Checks:
    """Collects every failed check, so one run reports them all."""

    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        if not ok:
            self.failures.append(what)

    def report(self):
        """Prints every failure; the exit code of the check."""
        for f in self.failures:
            print("FAILED:", f)
        return 1 if self.failures else 0
