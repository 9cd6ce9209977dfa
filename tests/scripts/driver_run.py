"""What the script checks share: running the real binary on a script in
virtual time, reading its dumps, collecting failed checks."""
import json
import os
import subprocess
import sys

CLOCK = "1767225600"  # 2026-01-01 00:00 UTC


def run_script(velmora, resources, data, script, cwd, env=None, timeout=300):
    """Runs `script` headless; stops the check with velmora's own message when it fails."""
    proc = subprocess.run([velmora, "--headless", "--resources", resources, "--data", data,
                           "--script", os.path.abspath(script), "--clock", CLOCK],
                          cwd=cwd, env=env, capture_output=True, text=True, timeout=timeout)
    if proc.returncode != 0:
        sys.exit("%s: velmora exited %d: %s" % (os.path.basename(script), proc.returncode,
                                                 proc.stderr.strip()))


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Checks:
    """Collects every failed check, so one run reports them all."""

    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        if not ok:
            self.failures.append(what)
