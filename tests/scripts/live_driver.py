"""Drives the real binary one command at a time through its standard input,
reading each dump through a named pipe the moment it is written, so a check
can decide its next touch from what the screen shows."""
import json
import os
import subprocess
import threading

from driver_run import CLOCK


class LiveDriver:
    def __init__(self, velmora, resources, data, work, timeout=120):
        self.work, self.timeout = work, timeout
        self.pipe = os.path.join(work, "live-dump.pipe")
        if not os.path.exists(self.pipe):
            os.mkfifo(self.pipe)
        self.errors = open(os.path.join(work, "live-stderr.txt"), "w")
        self.proc = subprocess.Popen(
            [velmora, "--headless", "--resources", resources, "--data", data,
             "--script", "/dev/stdin", "--clock", CLOCK],
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=self.errors, text=True)

    def send(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def dump(self):
        """The state right after every command sent so far."""
        result = {}

        def read():
            with open(self.pipe, encoding="utf-8") as f:
                result["text"] = f.read()

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        self.send("dump " + self.pipe)
        # Waits on the pipe, giving up early when velmora has stopped.
        for _ in range(int(self.timeout * 10)):
            reader.join(0.1)
            if not reader.is_alive() or self.proc.poll() is not None:
                break
        reader.join(0.5)
        if reader.is_alive():
            if self.proc.poll() is None:
                self.proc.kill()
            # Release the reader still waiting for a writer.
            os.close(os.open(self.pipe, os.O_WRONLY | os.O_NONBLOCK))
            raise RuntimeError("velmora wrote no dump: %s" % self.stderr())
        return json.loads(result["text"])

    def close(self):
        """Ends the script (end of input); velmora's exit code."""
        self.proc.stdin.close()
        code = self.proc.wait(self.timeout)
        self.errors.close()
        return code

    def stderr(self):
        if not self.errors.closed:
            self.errors.flush()
        with open(self.errors.name, encoding="utf-8") as f:
            return f.read().strip()
