#!/usr/bin/env bash
# Bad input at the command line: one line on stderr and exit code 2.
set -u
velmora="$1"
resources="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # expect NAME WANT -- ARGS...
    local name="$1" want="$2"
    shift 3
    "$velmora" "$@" >"$work/out" 2>"$work/err" </dev/null
    local code=$?
    local lines
    lines=$(wc -l <"$work/err")
    if [ "$code" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -q -- "$want" "$work/err"; then
        echo "FAIL $name: exit $code, stderr: $(cat "$work/err")"
        failures=$((failures + 1))
    fi
}

printf 'wait 1\nexplode\n' >"$work/bad.script"
printf 'wait 1\000junk\n' >"$work/nul.script"
mkdir -p "$work/folder.script"
expect unknown-option "unknown option" -- --bogus
expect missing-resources "resource folder" -- --headless --resources "$work/nowhere"
expect bad-size "--size wants" -- --headless --size big
expect missing-script "cannot read script" -- --headless --resources "$resources" --data "$work/d" --script "$work/none.script"
expect bad-script-line "script:2: unknown command" -- --headless --resources "$resources" --data "$work/d" --script "$work/bad.script"
expect directory-script "cannot read script" -- --headless --resources "$resources" --data "$work/d" --script "$work/folder.script"
expect nul-script-line "script:1: the line holds a NUL byte" -- --headless --resources "$resources" --data "$work/d" --script "$work/nul.script"
expect huge-clock "--clock wants" -- --headless --resources "$resources" --data "$work/d" --clock 1e19
expect endless-wait "script:1: wait wants at most 3600" -- --headless --resources "$resources" --data "$work/d" --script <(printf 'wait 1000000000\n')

# Focus on a box nobody could type into: the comment box while its post waits
# on a server that takes the post and never answers.
python3 -c '
import socket, sys
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
open(sys.argv[1] + ".tmp", "w").write(str(s.getsockname()[1]))
import os; os.rename(sys.argv[1] + ".tmp", sys.argv[1])
held = []
while True:
    held.append(s.accept()[0])
' "$work/port" &
silent=$!
trap 'kill $silent 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
printf 'wait 1\ntapnode yszc_btn_ok.png\ntapnode comment_showbtn.png\nwait 1.2\nfocus 请输入内容\ntype x\ntapnode comment_btn_commit.png\nfocus 请输入内容\n' >"$work/disabled.script"
VELMORA_FEEDBACK_URL="http://127.0.0.1:$(cat "$work/port")" expect focus-disabled-box "script:8: the edit box '请输入内容' is disabled" -- --headless --resources "$resources" --data "$work/d2" --script "$work/disabled.script"

# The lines before a malformed one have run when it stops the script.
printf 'dump %s\nexplode\n' "$work/before.json" >"$work/late.script"
expect late-bad-line "script:2: unknown command" -- --headless --resources "$resources" --data "$work/d" --script "$work/late.script"
if [ ! -s "$work/before.json" ]; then
    echo "FAIL late-bad-line: the dump before the bad line was not written"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "bad input checks passed"
exit "$failures"
