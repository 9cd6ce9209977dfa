#!/usr/bin/env python3
"""velmora-server over HTTP on 127.0.0.1: what it takes, what it refuses and
with which status, its limits, the rate per client, deletions, the admin
list, export and page, CORS and the site; on SQLite and on a PostgreSQL
cluster of its own. Usage: check_server.py VELMORA_SERVER"""
import base64
import gzip
import http.client
import json
import os
import socket
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_harness import PostgresCluster, Server, Unavailable  # noqa: E402

BINARY = None
PACKAGE = "com.norvik.velmora"
TOKEN = "s3cret-admin-token-0123456789"
FORM = "application/x-www-form-urlencoded"


def body(**fields):
    return urllib.parse.urlencode(fields)


def comment_body(text, userid="1767000000", package=PACKAGE):
    return "packge=%s&comment=%s&userid=%s" % (
        urllib.parse.quote_plus(package), urllib.parse.quote_plus(text), userid)


def request(server, method, path, data=None, headers=None, timeout=10):
    """(status, headers, body) of one request on a connection of its own."""
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=timeout)
    try:
        all_headers = {"Content-Type": FORM} if data is not None else {}
        all_headers.update(headers or {})
        connection.request(method, path, body=data.encode() if isinstance(data, str) else data,
                           headers=all_headers)
        reply = connection.getresponse()
        return reply.status, dict(reply.getheaders()), reply.read()
    finally:
        connection.close()


def post(server, path, data, **headers):
    return request(server, "POST", path, data, headers)[0]


def raw_exchange(server, data, timeout=15):
    """Sends bytes as they are and reads until the server closes."""
    with socket.create_connection(("127.0.0.1", server.port), timeout=timeout) as s:
        s.sendall(data)
        got = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                return got
            got += chunk


class StoreSuite:
    """The cases of both databases; `new_db()` gives a fresh one."""

    servers = []

    def serve(self, *args, db=None):
        server = Server(BINARY, db or self.new_db(), *args)
        self.servers.append(server)
        self.addCleanup(server.stop)
        return server

    def records(self, server, *args):
        return json.loads(server.admin("export", "--format", "json", *args))

    def test_the_three_forms_are_stored_as_sent(self):
        server = self.serve()
        typed = "意见 &userid=123 +%= 100%\n第二行"
        self.assertEqual(post(server, "/app/addComment.php", comment_body(typed)), 200)
        self.assertEqual(post(server, "/app/accountUpdate.php", comment_body("改名", "42")), 200)
        self.assertEqual(post(server, "/app/delAccount.php", body(packge=PACKAGE, userid="7")), 200)
        rows = self.records(server)
        self.assertEqual([(r["kind"], r["userid"], r["comment"]) for r in rows],
                         [("comment", "1767000000", typed), ("update", "42", "改名"),
                          ("deletion", "", "")])
        self.assertTrue(all(r["received_at"].endswith("Z") for r in rows), rows)
        self.assertNotIn("第二行", server.log_text())
        # What was stored stays through a restart, and the schema is not laid twice.
        server.stop()
        again = self.serve(db=server.db)
        self.assertEqual(len(self.records(again)), 3)

    def test_refused_posts_store_nothing_and_log_no_text(self):
        server = self.serve()
        secret = "不该出现在日志里"
        cases = [
            ("POST", "/app/addComment.php", comment_body(secret, package="com.other"), 400),
            ("POST", "/app/addComment.php", comment_body(secret) + "&comment=again", 400),
            ("POST", "/app/addComment.php", comment_body(secret, userid="12ab"), 400),
            ("POST", "/app/addComment.php", comment_body("x" * 501), 400),
            ("POST", "/app/addComment.php", comment_body("") , 400),
            ("POST", "/app/addComment.php", "packge=%s&comment=%%C0%%AF%s&userid=1"
             % (PACKAGE, urllib.parse.quote(secret)), 400),
            ("POST", "/app/addComment.php", "packge=%s&comment=%%zz&userid=1" % PACKAGE, 400),
            ("POST", "/app/delAccount.php", comment_body(secret), 400),
            ("GET", "/app/addComment.php", None, 405),
            ("PUT", "/app/delAccount.php", body(packge=PACKAGE, userid="1"), 405),
            ("POST", "/app/other.php", comment_body(secret), 404),
            ("GET", "/", None, 404),
        ]
        for method, path, data, status in cases:
            with self.subTest(method=method, path=path, data=(data or "")[:60]):
                got, headers, _ = request(server, method, path, data)
                self.assertEqual(got, status)
                if status == 405:
                    self.assertIn("POST", headers.get("Allow", ""))
        got, _, _ = request(server, "POST", "/app/addComment.php", comment_body(secret),
                            {"Content-Type": "text/plain"})
        self.assertEqual(got, 415)
        self.assertEqual(self.records(server), [])
        log = server.log_text()
        self.assertNotIn(secret, log)
        self.assertNotIn(urllib.parse.quote_plus(secret), log)
        self.assertGreaterEqual(log.count("refused"), 10, log)

    def test_a_deletion_removes_the_users_rows_and_keeps_only_its_time(self):
        server = self.serve()
        for path, text, user in [("/app/addComment.php", "一", "100"),
                                 ("/app/accountUpdate.php", "二", "100"),
                                 ("/app/addComment.php", "三", "200")]:
            self.assertEqual(post(server, path, comment_body(text, user)), 200)
        self.assertEqual(post(server, "/app/delAccount.php", body(packge=PACKAGE, userid="100")),
                         200)
        rows = self.records(server)
        self.assertEqual([(r["kind"], r["userid"], r["comment"]) for r in rows],
                         [("comment", "200", "三"), ("deletion", "", "")])
        self.assertNotIn("100", server.admin("export"))

    def test_admin_list_and_export_with_since(self):
        server = self.serve()
        self.assertEqual(post(server, "/app/addComment.php", comment_body('a,"b"\n=1+1')), 200)
        csv = server.admin("export")
        self.assertTrue(csv.startswith("id,received_at,kind,userid,comment\r\n"), csv)
        self.assertIn('"a,""b""\n=1+1"', csv)
        listing = server.admin("list")
        self.assertIn('a,"b"\\n=1+1', listing)
        self.assertEqual(len(self.records(server, "--since", "2000-01-01")), 1)
        self.assertEqual(self.records(server, "--since", "2999-01-01"), [])
        today = time.strftime("%Y-%m-%dT%H:%M", time.gmtime(time.time() + 120))
        self.assertEqual(self.records(server, "--since", today + "Z"), [])


class SqliteCases(StoreSuite, unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.count = 0

    def new_db(self):
        self.count += 1
        return os.path.join(self.folder.name, "data%d" % self.count, "velmora.db")

    def test_the_file_is_in_wal_mode_with_the_schema_version(self):
        import sqlite3
        server = self.serve()
        db = sqlite3.connect(server.db)
        self.assertEqual(db.execute("PRAGMA journal_mode").fetchone()[0], "wal")
        self.assertEqual(db.execute("SELECT version FROM schema_version").fetchall(), [(1,)])
        db.execute("UPDATE schema_version SET version = 99")
        db.commit()
        db.close()
        server.stop()
        with self.assertRaises(RuntimeError) as refused:
            Server(BINARY, server.db).stop()
        self.assertIn("newer than this server knows", str(refused.exception))


class PostgresCases(StoreSuite, unittest.TestCase):
    cluster = None

    @classmethod
    def setUpClass(cls):
        try:
            cls.cluster = PostgresCluster()
        except Unavailable as missing:
            raise unittest.SkipTest(str(missing))
        cls.count = 0

    @classmethod
    def tearDownClass(cls):
        if cls.cluster:
            cls.cluster.stop()

    def new_db(self):
        type(self).count += 1
        name = "suite%d" % self.count
        self.cluster.sql("CREATE DATABASE %s" % name)
        return self.cluster.url.replace("/postgres?", "/%s?" % name)

    def test_the_same_schema_and_version_as_sqlite(self):
        server = self.serve()
        name = server.db.split("/")[3].split("?")[0]
        self.assertEqual(post(server, "/app/addComment.php", comment_body("一")), 200)
        columns = self.cluster.sql(
            "SELECT table_name, column_name FROM information_schema.columns"
            " WHERE table_schema = 'public' ORDER BY table_name, ordinal_position", name)
        self.assertEqual(columns.split("\n")[:-1], [
            "deletions\tid", "deletions\treceived_at",
            "feedback\tid", "feedback\treceived_at", "feedback\tkind", "feedback\tuserid",
            "feedback\tcomment", "schema_version\tversion"])

    def test_a_lost_connection_is_refused_then_opened_anew(self):
        server = self.serve()
        name = server.db.split("/")[3].split("?")[0]
        self.assertEqual(post(server, "/app/addComment.php", comment_body("前")), 200)
        self.cluster.sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                         " WHERE datname = '%s' AND pid <> pg_backend_pid()" % name)
        self.assertEqual(post(server, "/app/addComment.php", comment_body("断")), 503)
        self.assertEqual(post(server, "/app/addComment.php", comment_body("后")), 200)
        self.assertEqual([r["comment"] for r in self.records(server)], ["前", "后"])
        refused = [l for l in server.log_text().splitlines() if "refused 503" in l]
        self.assertEqual(len(refused), 1, server.log_text())
        self.assertNotIn("断", server.log_text())

    def test_several_servers_share_one_database(self):
        db = self.new_db()
        first, second = self.serve(db=db), self.serve(db=db)
        self.assertEqual(post(first, "/app/addComment.php", comment_body("甲", "1")), 200)
        self.assertEqual(post(second, "/app/addComment.php", comment_body("乙", "2")), 200)
        self.assertEqual([r["comment"] for r in self.records(first)], ["甲", "乙"])


class HttpCases(unittest.TestCase):
    """What does not depend on the database, on SQLite."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def serve(self, *args, db="velmora.db"):
        server = Server(BINARY, os.path.join(self.folder.name, db), *args)
        self.addCleanup(server.stop)
        return server

    def test_size_limits(self):
        server = self.serve()
        big = comment_body("x" * 400) + "&" + "y" * 9000
        self.assertEqual(post(server, "/app/addComment.php", big), 413)
        reply = raw_exchange(server, b"POST /app/addComment.php HTTP/1.1\r\nHost: a\r\n" +
                             b"X-Long: " + b"z" * 17000 + b"\r\n\r\n")
        self.assertTrue(reply.startswith(b"HTTP/1.1 431"), reply[:80])
        reply = raw_exchange(server, b"NOT HTTP AT ALL\r\n\r\n")
        self.assertTrue(reply.startswith(b"HTTP/1.1 400"), reply[:80])
        self.assertEqual(server.admin("export").count("\n"), 1)

    def test_slow_and_idle_clients_are_cut_off_while_others_are_answered(self):
        server = self.serve("--timeout", "2")
        slow = socket.create_connection(("127.0.0.1", server.port))
        idle = [socket.create_connection(("127.0.0.1", server.port)) for _ in range(200)]
        started = time.monotonic()
        text = b"POST /app/addComment.php HTTP/1.1\r\nHost: a\r\n"
        for i, byte in enumerate(text):
            try:
                slow.send(bytes([byte]))
            except OSError:
                break
            if i == 5:
                # Meanwhile another client is answered at once.
                before = time.monotonic()
                self.assertEqual(post(server, "/app/addComment.php", comment_body("快")), 200)
                self.assertLess(time.monotonic() - before, 1.0)
            time.sleep(0.1)
            if time.monotonic() - started > 2.5:
                break
        slow.settimeout(5)
        reply = b""
        try:
            while True:
                chunk = slow.recv(4096)
                if not chunk:
                    break
                reply += chunk
        except OSError:
            pass
        self.assertTrue(reply.startswith(b"HTTP/1.1 408"), reply[:80])
        self.assertLess(time.monotonic() - started, 4.5)
        for s in idle:
            s.settimeout(5)
            self.assertEqual(s.recv(10), b"", "an idle connection was left open")
            s.close()
        slow.close()

    def test_ten_thousand_idle_connections_do_not_stop_the_others(self):
        import resource
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        wanted = 10000
        if soft < wanted + 200:
            resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, wanted + 500), hard))
            soft = resource.getrlimit(resource.RLIMIT_NOFILE)[0]
        count = min(wanted, soft - 200)
        server = self.serve("--timeout", "3", "--max-connections", "20000")
        left = []
        for _ in range(count):
            left.append(socket.create_connection(("127.0.0.1", server.port)))
        before = time.monotonic()
        self.assertEqual(post(server, "/app/addComment.php", comment_body("还在")), 200)
        self.assertLess(time.monotonic() - before, 2.0)
        for s in left:
            s.close()
        self.assertGreaterEqual(count, 5000, "too few descriptors for the case")

    def test_a_client_over_the_rate_gets_429(self):
        server = self.serve("--rate", "3")
        for _ in range(3):
            self.assertEqual(post(server, "/app/addComment.php", comment_body("a", "5")), 200)
        status, headers, _ = request(server, "POST", "/app/addComment.php",
                                     comment_body("a", "5"))
        self.assertEqual(status, 429)
        self.assertEqual(headers.get("Retry-After"), "60")
        self.assertEqual(post(server, "/app/delAccount.php", body(packge=PACKAGE, userid="5")),
                         429)
        self.assertEqual(post(server, "/app/addComment.php", comment_body("a", "6")), 200)
        self.assertEqual(server.admin("export").count("\r\n"), 5)

    def test_the_admin_page_wants_the_token(self):
        token_file = os.path.join(self.folder.name, "token")
        with open(token_file, "w") as f:
            f.write(TOKEN + "\n")
        plain = self.serve(db="plain.db")
        self.assertEqual(request(plain, "GET", "/admin")[0], 404)
        server = self.serve("--admin-token-file", token_file)
        self.assertEqual(post(server, "/app/addComment.php", comment_body("<script>x</script>")),
                         200)
        status, headers, _ = request(server, "GET", "/admin")
        self.assertEqual(status, 401)
        self.assertIn("Basic", headers.get("WWW-Authenticate", ""))
        self.assertEqual(request(server, "GET", "/admin",
                                 headers={"Authorization": "Bearer " + TOKEN[:-1]})[0], 401)
        self.assertEqual(request(server, "GET", "/admin",
                                 headers={"Authorization": "Bearer " + TOKEN + "x"})[0], 401)
        for authorization in ["Bearer " + TOKEN,
                              "Basic " + base64.b64encode(b"reader:" + TOKEN.encode()).decode()]:
            status, headers, page = request(server, "GET", "/admin",
                                            headers={"Authorization": authorization})
            self.assertEqual(status, 200)
            self.assertEqual(headers["Cache-Control"], "no-store")
            self.assertIn("&lt;script&gt;x&lt;/script&gt;", page.decode())
            self.assertNotIn("<script>", page.decode())
        self.assertEqual(request(server, "POST", "/admin", "x",
                                 {"Authorization": "Bearer " + TOKEN})[0], 405)
        self.assertNotIn(TOKEN, server.log_text())
        short = os.path.join(self.folder.name, "short")
        with open(short, "w") as f:
            f.write("short\n")
        with self.assertRaises(RuntimeError):
            self.serve("--admin-token-file", short, db="short.db")

    def test_cors_for_the_sites_origins(self):
        server = self.serve("--origin", "https://school.example")
        own = "http://127.0.0.1:%d" % server.port
        status, headers, _ = request(server, "OPTIONS", "/app/addComment.php", headers={
            "Origin": "https://school.example", "Access-Control-Request-Method": "POST",
            "Access-Control-Request-Headers": "content-type"})
        self.assertEqual(status, 204)
        self.assertEqual(headers["Access-Control-Allow-Origin"], "https://school.example")
        self.assertIn("POST", headers["Access-Control-Allow-Methods"])
        self.assertIn("Content-Type", headers["Access-Control-Allow-Headers"])
        self.assertEqual(request(server, "OPTIONS", "/app/addComment.php",
                                 headers={"Origin": "https://elsewhere.example"})[0], 403)
        status, headers, _ = request(server, "POST", "/app/addComment.php", comment_body("跨"),
                                     {"Origin": "https://school.example"})
        self.assertEqual((status, headers.get("Access-Control-Allow-Origin")),
                         (200, "https://school.example"))
        self.assertEqual(post(server, "/app/addComment.php", comment_body("外"),
                              Origin="https://elsewhere.example"), 403)
        self.assertEqual(post(server, "/app/addComment.php", comment_body("自"), Origin=own), 200)
        self.assertEqual(post(server, "/app/addComment.php", comment_body("无")), 200)
        stored = server.admin("export")
        self.assertNotIn("外", stored)
        self.assertEqual(stored.count("\r\n"), 4)

    def test_the_site_is_served_with_isolation_types_and_gzip(self):
        site = os.path.join(self.folder.name, "site")
        os.makedirs(os.path.join(site, "fonts"))
        with open(os.path.join(site, "index.html"), "w") as f:
            f.write("<!doctype html><p>Velmora</p>")
        wasm = b"\0asm" + bytes(2000)
        with open(os.path.join(site, "velmora.wasm"), "wb") as f:
            f.write(wasm)
        with open(os.path.join(site, "velmora.wasm.gz"), "wb") as f:
            f.write(gzip.compress(wasm))
        with open(os.path.join(site, "fonts", "f.ttf"), "wb") as f:
            f.write(b"ttf")
        server = self.serve("--site", site)
        status, headers, page = request(server, "GET", "/")
        self.assertEqual((status, headers["Content-Type"]), (200, "text/html; charset=utf-8"))
        self.assertEqual(headers["Cross-Origin-Opener-Policy"], "same-origin")
        self.assertEqual(headers["Cross-Origin-Embedder-Policy"], "require-corp")
        self.assertIn(b"Velmora", page)
        status, headers, packed = request(server, "GET", "/velmora.wasm?v=1",
                                          headers={"Accept-Encoding": "gzip, br"})
        self.assertEqual((status, headers["Content-Type"], headers["Content-Encoding"]),
                         (200, "application/wasm", "gzip"))
        self.assertEqual(gzip.decompress(packed), wasm)
        self.assertIn("immutable", headers["Cache-Control"])
        status, headers, whole = request(server, "GET", "/velmora.wasm")
        self.assertEqual((status, whole), (200, wasm))
        self.assertNotIn("Content-Encoding", headers)
        status, headers, nothing = request(server, "HEAD", "/fonts/f.ttf")
        self.assertEqual((status, headers["Content-Type"], headers["Content-Length"], nothing),
                         (200, "font/ttf", "3", b""))
        for path in ["/../velmora.db", "/%2e%2e/velmora.db", "/missing.js"]:
            self.assertEqual(request(server, "GET", path)[0], 404, path)
        self.assertEqual(request(server, "POST", "/index.html", "x")[0], 405)
        # The forms still answer beside the site, from the site's own origin.
        own = "http://127.0.0.1:%d" % server.port
        self.assertEqual(post(server, "/app/addComment.php", comment_body("站"), Origin=own), 200)

    def test_a_bad_command_line_says_so_in_one_line(self):
        import subprocess
        for args in [["--listen", "nowhere"], ["--rate", "-1"], ["--origin", "ftp://x"],
                     ["--bogus"], ["admin"], ["admin", "list", "--since", "yesterday"],
                     ["admin", "export", "--format", "xml"], ["--site", "/no/such/folder"]]:
            done = subprocess.run([BINARY, *args, "--db", os.path.join(self.folder.name, "x.db")]
                                  if args[0] != "admin" else [BINARY, *args],
                                  capture_output=True, text=True, timeout=30)
            self.assertEqual(done.returncode, 2, args)
            self.assertEqual(done.stderr.count("\n"), 1, done.stderr)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
