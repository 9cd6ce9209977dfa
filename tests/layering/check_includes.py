#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own:
platform < app, data < reader, record, feedback < the modules < routes <
driver, main. Every folder not named here is a module; a module may use
another module's header, but nothing below the modules knows one."""
import os
import re
import sys

LAYERS = [
    {"platform"},
    {"app", "data"},
    {"reader", "record", "feedback"},
    None,  # the modules: every other folder
    {"routes"},
    {"driver"},
]
TOP = len(LAYERS)  # main.cpp, web_main.cpp: the start-up, above everything
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/')


def layer_of(folder):
    for level, names in enumerate(LAYERS):
        if names is not None and folder in names:
            return level
    return LAYERS.index(None)


def faults_in(src):
    faults = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            parts = rel.split(os.sep)
            level = TOP if len(parts) == 1 else layer_of(parts[0])
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or not os.path.isdir(os.path.join(src, m.group(1))):
                        continue
                    if layer_of(m.group(1)) > level:
                        faults.append("%s:%d: %s includes %s/, a layer above it" % (
                            rel, number, parts[0] if len(parts) > 1 else rel, m.group(1)))
    return faults


def main():
    faults = faults_in(sys.argv[1])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
