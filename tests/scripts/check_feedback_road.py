#!/usr/bin/env python3
"""Runs feedback_road.script through the real binary, with the feedback server
pointed at a small server on 127.0.0.1, and checks the dumps and what the
server received; then feedback_offline.script with the server pointed at a
closed port of 127.0.0.1."""
import http.server
import os
import socket
import sys
import tempfile
import threading
import urllib.parse

from driver_run import load, resource_strings, run_script

velmora, resources, script = sys.argv[1], sys.argv[2], sys.argv[3]
TYPED = "意见 &userid=123 +%= 100%"
PACKAGE = "com.norvik.velmora"

received = []


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        received.append((self.path, self.headers.get("Content-Type"),
                         self.rfile.read(length).decode("ascii")))
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")

    def log_message(self, *args):
        pass


def nodes(dump, picture=None, kind=None):
    return [n for n in dump["nodes"]
            if (picture is None or n["picture"] == picture) and (kind is None or n["type"] == kind)]


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
server.timeout = 0.2
threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
base = "http://127.0.0.1:%d" % server.server_address[1]

with tempfile.TemporaryDirectory() as work:
    data = os.path.join(work, "data")
    os.makedirs(data)
    env = dict(os.environ, VELMORA_FEEDBACK_URL=base)
    run_script(velmora, resources, data, script, work, env=env, timeout=120)
    sent, update = load(os.path.join(work, "sent.json")), load(os.path.join(work, "update.json"))

server.shutdown()


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


with tempfile.TemporaryDirectory() as work:
    data = os.path.join(work, "data")
    os.makedirs(data)
    env = dict(os.environ, VELMORA_FEEDBACK_URL="http://127.0.0.1:%d" % closed_port())
    run_script(velmora, resources, data, os.path.join(os.path.dirname(script),
                                                      "feedback_offline.script"),
               work, env=env, timeout=120)
    offline = load(os.path.join(work, "offline.json"))

# The feedback form shows its dialog and journalled exactly one POST.
assert sent["screen"] == "CommentSence", sent["screen"]
dialog = nodes(sent, "comment_dialog_bg.png")
assert dialog and dialog[0]["visible"], "the confirmation dialog is not shown"
commit = nodes(sent, "comment_btn_commit.png", "Button")
assert commit and commit[0]["enabled"] is False, "the commit button is still enabled"
user_id = sent["settings"]["user_id"]
assert user_id.isdigit(), user_id
assert sent["settings"]["user_comment"] == TYPED, sent["settings"].get("user_comment")
body = "packge=%s&comment=%s&userid=%s" % (
    PACKAGE, urllib.parse.quote_plus(TYPED, safe="*-._"), user_id)
assert sent["http"] == [{"method": "POST", "url": base + "/app/addComment.php", "body": body}], \
    sent["http"]

# The server got exactly that body, decoding to what was typed.
assert len(received) == 1, received
for path, content_type, raw in received:
    assert path == "/app/addComment.php", path
    assert content_type == "application/x-www-form-urlencoded", content_type
    assert raw == body, raw
    fields = urllib.parse.parse_qsl(raw, keep_blank_values=True)
    assert fields == [("packge", PACKAGE), ("comment", TYPED), ("userid", user_id)], fields

# The account-update form opens with the text sent and its ok button disabled.
assert update["screen"] == "AccountUpdateSence", update["screen"]
boxes = nodes(update, kind="EditBox")
assert len(boxes) == 1 and boxes[0]["text"] == TYPED, boxes
ok = nodes(update, "comment_update_btn_ok.png", "Button")
assert ok and ok[0]["enabled"] is False, ok
assert len(update["http"]) == 1, "opening the update form sent something"

# With nothing listening: no thanks, the failure said, the text kept for another try.
strings = resource_strings(resources)
assert offline["screen"] == "CommentSence", offline["screen"]
assert len(offline["http"]) == 1, offline["http"]
assert not any(n["visible"] for n in nodes(offline, "comment_dialog_bg.png")), "thanks shown"
said = strings["form_failed_no_connection"] + "\n" + strings["form_retry_text"]
assert [n for n in nodes(offline, kind="Label") if n["text"] == said and n["visible"]], \
    "the failure is not said"
boxes = nodes(offline, kind="EditBox")
assert len(boxes) == 1 and boxes[0]["text"] == "没有网络也要留住" and boxes[0]["enabled"], boxes
commit = nodes(offline, "comment_btn_commit.png", "Button")
assert commit and commit[0]["enabled"] is True, commit
print("feedback road checks passed")
