#!/usr/bin/env bash
# The server's load figures (not part of CI): installs wrk and what the build
# needs, builds velmora-server without sanitizers and runs load.py on it.
# Usage: tools/server/load.sh [--seconds N] [--site DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${VELMORA_SERVER_BUILD:-$root/build-server}"
bash "$root/scripts/setup.sh" "$root/scripts/server/apt-packages.txt"
bash "$root/scripts/setup.sh" "$root/tests/server/apt-packages.txt"
bash "$root/scripts/setup.sh" "$root/tools/server/apt-packages.txt"
cmake -S "$root/server" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${VELMORA_SERVER_JOBS:-6}" --target velmora-server >/dev/null
exec /usr/bin/python3 "$root/tools/server/load.py" "$build/velmora-server" "$@"
