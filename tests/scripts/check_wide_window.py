#!/usr/bin/env python3
"""In an 800 x 600 window the dump reports the portrait design where it is
drawn: a centred 360 x 600 frame, every position in window pixels, nothing
squashed; a `tap` by percent of the window at a node's dumped place hits it.
A window taller than the design's shape by more than a tenth (720 x 1600)
gets a frame as wide as the window, centred up and down; one within a tenth
(900 x 1600) stretches 1.875 x across and 2 x down as before."""
import os
import sys
import tempfile

from driver_run import load, run_script

velmora, resources, scripts = (os.path.abspath(p) for p in sys.argv[1:4])


def run(size, lines):
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.makedirs(data)
        script = os.path.join(work, "run.script")
        with open(os.path.join(scripts, "wide_window.script"), encoding="utf-8") as f:
            text = f.read()
        with open(script, "w", encoding="utf-8") as f:
            f.write(text + "".join(line + "\n" for line in lines))
        run_script(velmora, resources, data, script, work, timeout=120, size=size)
        return [load(os.path.join(work, name)) for name in ("menu.json", "after.json")
                if os.path.exists(os.path.join(work, name))]


def pictures(dump, name):
    return [n for n in dump["nodes"] if n["picture"] == name and n["type"] == "Sprite"]


def close(a, b):
    return all(abs(x - y) < 0.01 for x, y in zip(a, b))


(menu,) = run("800x600", [])
assert menu["window"] == [800, 600], menu["window"]
backgrounds = sorted(pictures(menu, "menubg.png"), key=lambda n: n["z"])
assert len(backgrounds) == 2, backgrounds
sides, design = backgrounds
assert close(design["box"], [220, 0, 580, 600]), design["box"]
assert close([design["x"], design["y"]], [400, 300]), (design["x"], design["y"])
assert sides["box"][0] <= 0 and sides["box"][2] >= 800, sides["box"]
for n in menu["nodes"]:
    if n["visible"]:
        assert abs(n["scaleX"] - n["scaleY"]) < 1e-4, ("squashed", n)
badge = pictures(menu, "comment_showbtn.png")[0]
assert badge["onscreen"] and 220 < badge["x"] < 580, badge
cx = (badge["box"][0] + badge["box"][2]) / 2
cy = (badge["box"][1] + badge["box"][3]) / 2
_, after = run("800x600", ["tap %.4f %.4f" % (cx / 8, cy / 6), "wait 1.2", "dump after.json"])
assert after["screen"] == "CommentSence", after["screen"]

(tall,) = run("720x1600", [])
assert tall["window"] == [720, 1600], tall["window"]
cover, design = sorted(pictures(tall, "menubg.png"), key=lambda n: n["z"])
assert close(design["box"], [0, 200, 720, 1400]), design["box"]
assert cover["box"][1] <= 0 and cover["box"][3] >= 1600, cover["box"]
for n in tall["nodes"]:
    if n["visible"]:
        assert abs(n["scaleX"] - n["scaleY"]) < 1e-4, ("squashed", n)

(near,) = run("900x1600", [])
assert near["window"] == [900, 1600], near["window"]
(background,) = pictures(near, "menubg.png")
assert close(background["box"], [0, 0, 900, 1600]), background["box"]
assert close([background["scaleX"], background["scaleY"]], [1.875, 2]), background
print("wide window checks passed")
