#!/bin/bash
# Runs the tour on the window backend without a display and checks its
# pictures. Usage: run_tour.sh VELMORA RESOURCES OUTDIR [WxH]
set -euo pipefail
velmora=$1
resources=$2
out=$3
size=${4:-480x800}
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$out"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# SDL's system libraries keep a little memory to the end; that is not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

(cd "$out" && "$velmora" --offscreen --size "$size" --resources "$resources" --data "$data" \
    --clock 1767225600 --script "$here/tour.script")
exec /usr/bin/python3 "$here/check_pictures.py" "$here/tour.script" "$out"
