#!/usr/bin/env python3
"""Runs the consent and gate scripts through the real binary and checks the
dumps: the screens, the dialogs, the stored counter and choice, and exactly the
bridge calls and pages the app made.

usage: check_consent_and_gate.py VELMORA RESOURCES SCRIPTS_DIR PRIVACY_BASE_URL
"""
import os
import sys
import tempfile

from driver_run import Checks, centred_module, script_args, script_runner

velmora, resources, scripts = script_args()
privacy_base = sys.argv[4]
ACTIVITY = "org/velmora/app/AppActivity"
POLICY = privacy_base.rstrip("/") + "/html/yszc/yszc_velmorareader_v10.html"
AGREEMENT = privacy_base.rstrip("/") + "/html/yhxy/yhxy_velmorareader.html"
check = Checks()
run, load = script_runner(velmora, resources, scripts, timeout=120)
failures = check.failures


def shown(dump, picture):
    return any(n["picture"] == picture and n["visible"] for n in dump["nodes"])


def dialog(dump):
    """Which consent dialog shows: 0 none, 1 or 2."""
    first, second = shown(dump, "yszc_btn_ok.png"), shown(dump, "yszc_btn_second_ok.png")
    check(not (first and second), "both dialogs at once")
    return 1 if first else 2 if second else 0


def decision(agreed):
    return [{"class": ACTIVITY, "method": "rtnActivity", "signature": "()Ljava/lang/Object;",
             "args": []},
            {"class": ACTIVITY, "method": "isUserAgreeYszc", "signature": "(Z)V",
             "args": [agreed]}]


with tempfile.TemporaryDirectory() as work:
    # The whole road on a fresh data folder.
    data = os.path.join(work, "data")
    os.makedirs(data)
    run("consent_and_gate.script", work, data)
    d = {name: load(work, name + ".json") for name in (
        "boot", "menu_first", "links", "refused", "agreed", "gate_first", "gate_chosen",
        "menu_back", "gate_stored", "menu_last")}
    check(d["boot"]["screen"] == "LoadingSence", "boot: %s" % d["boot"]["screen"])
    m = d["menu_first"]
    check(m["screen"] == "MenuSence" and dialog(m) == 1, "first start: the first dialog")
    check(m["settings"].get("appUseTime_new") == 1, "first start counter: %r" %
          m["settings"].get("appUseTime_new"))
    check(m["bridge"] == [] and m["urls"] == [], "nothing sent before a choice")
    check(d["links"]["urls"] == [POLICY, AGREEMENT], "links: %r" % d["links"]["urls"])
    check(dialog(d["links"]) == 1, "the links leave the dialog open")
    check(dialog(d["refused"]) == 2 and d["refused"]["bridge"] == [],
          "a refusal shows the second dialog and sends nothing")
    check(dialog(d["agreed"]) == 0, "agreeing closes the dialog")
    check(d["agreed"]["bridge"] == decision(True), "agree: %r" % d["agreed"]["bridge"])
    check(d["gate_first"]["screen"] == "GateSence", "start: %s" % d["gate_first"]["screen"])
    check(centred_module(d["gate_first"])[0] == 1, "a first visit opens on module 1")
    check(d["gate_chosen"]["screen"] == "Game401GateSence", "module 2 opens the quiz list")
    check(d["gate_chosen"]["settings"].get("savedItemNo") == 2,
          "chosen: %r" % d["gate_chosen"]["settings"].get("savedItemNo"))
    check(d["menu_back"]["screen"] == "MenuSence" and dialog(d["menu_back"]) == 0,
          "back button: the menu, without a dialog")
    module, off = centred_module(d["gate_stored"])
    check(d["gate_stored"]["screen"] == "GateSence" and module == 2 and off < 1,
          "the gate centres the stored module: %d, %.2f px off" % (module, off))
    last = d["menu_last"]
    check(last["screen"] == "MenuSence" and not last["ended"], "back key: the menu")
    check(last["bridge"] == decision(True) and last["urls"] == [POLICY, AGREEMENT],
          "exactly the calls made: %r %r" % (last["bridge"], last["urls"]))

    # Refusing twice, then two more starts ended by the back key.
    data = os.path.join(work, "data2")
    os.makedirs(data)
    run("consent_refuse_twice.script", work, data)
    r = load(work, "refused_twice.json")
    check(r["bridge"] == decision(False), "refuse twice: %r" % r["bridge"])
    check(r["settings"].get("appUseTime_new") == 0, "refuse twice resets the counter")
    check(not r["ended"], "the app ends only after the delay")
    check(not os.path.exists(os.path.join(work, "never_written.json")), "the app ended")
    for attempt in (1, 2):
        run("consent_back_key.script", work, data)
        a = load(work, "asked.json")
        check(dialog(a) == 1 and a["settings"].get("appUseTime_new") == 1,
              "start %d after no answer asks again" % attempt)
        check(a["bridge"] == [], "nothing sent on start %d" % attempt)
        check(not os.path.exists(os.path.join(work, "never_written.json")),
              "the back key ended start %d" % attempt)

if failures:
    sys.exit("\n".join(failures))
print("consent and gate: all checks passed")
