#!/usr/bin/env python3
"""Fails when a source folder includes a header of a folder above it: the
framework knows no app, the screens' skeleton knows no module, and only the
route table (and main.cpp) knows every screen."""
import os
import re
import sys

src = sys.argv[1]
FRAMEWORK = {"platform"}
SKELETON = {"app", "data"}
ABOVE_MODULES = {"routes", "driver"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')

folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
modules = set(folders) - FRAMEWORK - SKELETON - ABOVE_MODULES


def forbidden(folder):
    if folder in FRAMEWORK:
        return set(folders) - FRAMEWORK
    if folder in SKELETON:
        return modules | ABOVE_MODULES
    if folder in modules:
        return ABOVE_MODULES
    return set()


faults = []
for folder in folders:
    banned = forbidden(folder)
    for root, _, files in os.walk(os.path.join(src, folder)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m and m.group(1) in banned:
                        faults.append("%s:%d: %s/ includes %s/" % (
                            os.path.relpath(path, src), number, folder, m.group(1)))

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
