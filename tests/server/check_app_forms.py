#!/usr/bin/env python3
"""The app's three forms, driven through the script driver, posting to the real
velmora-server on SQLite and on a PostgreSQL cluster of the check's own: what
was typed is stored exactly, and the deletion removes that user's rows only.
Then, with no server configured (the build's default), the form says so and
keeps the text. Usage: check_app_forms.py VELMORA_SERVER VELMORA FIXTURE BUILT_BASE"""
import json
import os
import sys
import tempfile
import urllib.parse
import urllib.request

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "scripts"))
from driver_run import CLOCK, load, resource_strings, run_script  # noqa: E402
from server_harness import PostgresCluster, Server, Unavailable  # noqa: E402

server_binary, velmora, resources = (os.path.abspath(p) for p in sys.argv[1:4])
built_base = sys.argv[4]
COMMENT = "意见 &userid=123 +%= 100%"
UPDATE = "请把我的名字改成“李白”"
OTHER_USER = "1600000000"


def visible(dump, picture):
    return any(n["visible"] for n in dump["nodes"] if n["picture"] == picture)


def records(server):
    return [(r["kind"], r["userid"], r["comment"])
            for r in json.loads(server.admin("export", "--format", "json"))]


def check_forms(db, name):
    server = Server(server_binary, db)
    try:
        env = dict(os.environ, VELMORA_FEEDBACK_URL=server.base)
        # Another user's comment, which the deletion must leave alone.
        other = urllib.parse.urlencode(
            {"packge": "com.norvik.velmora", "comment": "别人的", "userid": OTHER_USER})
        urllib.request.urlopen(server.base + "/app/addComment.php", other.encode(), timeout=10)
        with tempfile.TemporaryDirectory() as work:
            data = os.path.join(work, "data")
            os.makedirs(data)
            run_script(velmora, resources, data, os.path.join(here, "app_send.script"), work,
                       env=env, timeout=120)
            comment, update = load(os.path.join(work, "comment.json")), load(
                os.path.join(work, "update.json"))
            user = comment["settings"]["user_id"]
            assert user == CLOCK, user
            assert visible(comment, "comment_dialog_bg.png"), name + ": no thanks for the comment"
            assert visible(update, "comment_update_dialog_bg.png"), name + ": no thanks for the update"
            got = records(server)
            assert got == [("comment", OTHER_USER, "别人的"), ("comment", user, COMMENT),
                           ("update", user, UPDATE)], "%s: %r" % (name, got)

            run_script(velmora, resources, data, os.path.join(here, "app_delete.script"), work,
                       env=env, timeout=120)
            deletion = load(os.path.join(work, "deletion.json"))
            assert visible(deletion, "del_account_dialog_bg.png"), name + ": no thanks for the deletion"
            assert len(deletion["http"]) == 1, deletion["http"]
            got = records(server)
            assert got == [("comment", OTHER_USER, "别人的"), ("deletion", "", "")], \
                "%s: %r" % (name, got)
        log = server.log_text()
        assert "refused" not in log, log
        assert COMMENT not in log and UPDATE not in log, log
    finally:
        server.stop()
    print("%s: the three forms were stored as sent, the deletion removed that user's rows" % name)


with tempfile.TemporaryDirectory() as folder:
    check_forms(os.path.join(folder, "velmora.db"), "SQLite")

try:
    cluster = PostgresCluster()
except Unavailable as missing:
    sys.exit("PostgreSQL is needed for this check and is missing: %s" % missing)
try:
    cluster.sql("CREATE DATABASE forms")
    check_forms(cluster.url.replace("/postgres?", "/forms?"), "PostgreSQL")
finally:
    cluster.stop()

if built_base:
    print("the build names a feedback server (%s): the no-server case is not checked" % built_base)
else:
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.makedirs(data)
        env = {k: v for k, v in os.environ.items() if k != "VELMORA_FEEDBACK_URL"}
        run_script(velmora, resources, data, os.path.join(here, "app_no_server.script"), work,
                   env=env, timeout=120)
        dump = load(os.path.join(work, "no_server.json"))
        strings = resource_strings(resources)
        said = [n for n in dump["nodes"]
                if n["type"] == "Label" and n["visible"] and n["text"] == strings["form_no_server"]]
        assert said, "the form does not say that no server is set"
        assert "\n" not in strings["form_no_server"]
        assert dump["http"] == [], dump["http"]
        assert not visible(dump, "comment_dialog_bg.png"), "thanks shown with no server"
        boxes = [n for n in dump["nodes"] if n["type"] == "EditBox"]
        assert len(boxes) == 1 and boxes[0]["text"] == "没有服务器也要留住" and boxes[0]["enabled"], boxes
        assert dump["settings"].get("user_comment", "") == "", dump["settings"]
    print("no server: the form says so in one line, keeps the text and posts nothing")
print("app forms checks passed")
