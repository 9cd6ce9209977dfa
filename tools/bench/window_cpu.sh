#!/usr/bin/env bash
# CPU cost of the real window: runs velmora under a virtual display (Xvfb)
# with SDL's software renderer at 480 x 800 and prints, for the menu and for
# the module gate (a still screen), the CPU time the process used over the
# wall time it ran: 1.0 is one whole core.
#
#   tools/bench/window_cpu.sh [VELMORA] [RESOURCES] [SECONDS]
#
# Defaults: build-bench/src/velmora, its build's resources, 10 s per screen.
# Build without sanitizers (see README, Benchmarks) for figures worth comparing.
# SDL_RENDER_DRIVER=opengl (or another driver) measures that renderer instead.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
velmora="${1:-$here/build-bench/src/velmora}"
resources="${2:-$(dirname "$(dirname "$velmora")")/resources}"
seconds="${3:-10}"

if [ -z "${WINDOW_CPU_INNER:-}" ]; then
    export WINDOW_CPU_INNER=1
    exec xvfb-run -a -s "-screen 0 480x800x24 -nolisten tcp" "$0" "$velmora" "$resources" "$seconds"
fi

data="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT
# Consent already given, so the menu shows no dialog.
printf '<?xml version="1.0"?>\n<settings>\n  <int key="appUseTime_new">1</int>\n</settings>\n' \
    >"$data/settings.xml"

SDL_RENDER_DRIVER="${SDL_RENDER_DRIVER:-software}" "$velmora" --resources "$resources" --data "$data" --size 480x800 \
    2>"$data/stderr" &
pid=$!

ticks() {  # user + system CPU of the process, in clock ticks
    awk '{print $14 + $15}' "/proc/$pid/stat"
}

# Touches the window at pixel (x, y) from the top-left, through the XTEST extension.
touch_at() {
    python3 - "$1" "$2" <<'PY'
import ctypes, sys, time
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x11.XOpenDisplay(None))
xtst.XTestFakeMotionEvent(d, 0, int(sys.argv[1]), int(sys.argv[2]), 0)
x11.XFlush(d)
time.sleep(0.1)
xtst.XTestFakeButtonEvent(d, 1, 1, 0)
x11.XFlush(d)
time.sleep(0.1)
xtst.XTestFakeButtonEvent(d, 1, 0, 0)
x11.XFlush(d)
x11.XCloseDisplay(d)
PY
}

measure() {  # prints CPU seconds / wall seconds over $seconds
    local hz t0 c0 t1 c1
    hz=$(getconf CLK_TCK)
    c0=$(ticks)
    t0=$(date +%s.%N)
    sleep "$seconds"
    c1=$(ticks)
    t1=$(date +%s.%N)
    awk -v c="$((c1 - c0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
        'BEGIN { printf "%.3f", c / hz / (t1 - t0) }'
}

sleep 5  # loading, then the menu settles
menu=$(measure)
touch_at 240 680  # the start button at (50 %, 15 %)
sleep 3           # the one-second fade to the gate
gate=$(measure)
echo "menu: $menu of a core"
echo "gate: $gate of a core"
