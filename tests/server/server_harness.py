"""Starts velmora-server on a free port of 127.0.0.1, and a PostgreSQL cluster
of its own in a temporary folder, for the server's suites."""
import glob
import os
import pwd
import re
import shutil
import subprocess
import tempfile
import time


class Server:
    """velmora-server with the given arguments; `base` is its address."""

    def __init__(self, binary, db, *args, env=None):
        self.binary = binary
        self.db = db
        self.args = ["--listen", "127.0.0.1:0", "--db", db, *args]
        self.log = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([binary, *self.args], stderr=self.log, env=env)
        self.base = "http://127.0.0.1:%d" % self._wait_for_port()
        self.port = int(self.base.rsplit(":", 1)[1])

    def _wait_for_port(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            self.log.seek(0)
            found = re.search(r"listening on http://127\.0\.0\.1:(\d+)", self.log.read())
            if found:
                return int(found.group(1))
            if self.process.poll() is not None:
                raise RuntimeError("velmora-server ended: " + self.log_text())
            time.sleep(0.02)
        raise RuntimeError("velmora-server did not start: " + self.log_text())

    def log_text(self):
        self.log.seek(0)
        return self.log.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode

    def __del__(self):
        self.log.close()

    def admin(self, *args):
        """`velmora-server admin …` on this server's database; its standard output."""
        done = subprocess.run([self.binary, "admin", *args, "--db", self.db],
                              capture_output=True, timeout=60)
        if done.returncode != 0:
            raise RuntimeError("admin %s failed: %s" % (args, done.stderr.decode()))
        return done.stdout.decode()


class Unavailable(Exception):
    pass


def postgres_bin():
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
                   key=lambda p: int(p.split("/")[4]) if p.split("/")[4].isdigit() else 0)
    if not found:
        raise Unavailable("PostgreSQL's binaries are not installed (/usr/lib/postgresql/*/bin)")
    return os.path.dirname(found[-1])


class PostgresCluster:
    """A cluster in a temporary folder, run by an unprivileged user when we are
    root (PostgreSQL refuses to run as root), on a Unix socket in that folder
    only (no TCP port); `url` reaches its "postgres" database."""

    def __init__(self, settings=()):
        self.bin = postgres_bin()
        self.dir = tempfile.mkdtemp(prefix="velmora-pg-")
        self.data = os.path.join(self.dir, "data")
        self.user = None
        if os.geteuid() == 0:
            self.user = pwd.getpwnam("nobody")
            os.chown(self.dir, self.user.pw_uid, self.user.pw_gid)
        os.chmod(self.dir, 0o755)
        self._run("initdb", "-D", self.data, "-U", "velmora", "--auth=trust", "-E", "UTF8",
                  "--no-locale", "--no-sync")
        self._run("pg_ctl", "-D", self.data, "-l", os.path.join(self.dir, "log"), "-w", "-t", "60",
                  "-o", " ".join(["-k %s -c listen_addresses=''" % self.dir, *settings]), "start")
        self.url = "postgresql:///postgres?host=%s&user=velmora" % self.dir

    def _as_owner(self):
        if self.user:
            os.setgid(self.user.pw_gid)
            os.setuid(self.user.pw_uid)

    def _run(self, tool, *args):
        done = subprocess.run([os.path.join(self.bin, tool), *args], capture_output=True,
                              text=True, preexec_fn=self._as_owner, cwd=self.dir, timeout=120)
        if done.returncode != 0:
            raise RuntimeError("%s failed: %s%s" % (tool, done.stdout, done.stderr))
        return done.stdout

    def sql(self, statement, database="postgres"):
        """One statement through psql; its rows, tab-separated."""
        psql = os.path.join(self.bin, "psql")
        done = subprocess.run([psql, "-X", "-A", "-t", "-F", "\t", "-h", self.dir, "-U", "velmora",
                               "-d", database, "-c", statement], capture_output=True, text=True,
                              timeout=60)
        if done.returncode != 0:
            raise RuntimeError("psql failed: " + done.stderr)
        return done.stdout

    def stop(self):
        try:
            self._run("pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop")
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)
