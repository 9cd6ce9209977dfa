#!/usr/bin/env bash
# Fresh machine to a running app: installs what is missing, builds the app and
# its resources (optimised), and opens the window. Arguments go to velmora.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMORA_RUN_BUILD:-$root/build-release}"

bash "$root/scripts/setup.sh"
npm ci --prefix "$root/tools" --no-audit --no-fund --loglevel=error
# The feedback server is empty (none) unless VELMORA_FEEDBACK_BASE_URL names one.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF \
      -DVELMORA_BUILD_BENCH=OFF -DVELMORA_LIBRARY_LIMIT=0 \
      -DVELMORA_FEEDBACK_BASE_URL="${VELMORA_FEEDBACK_BASE_URL:-}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target velmora resources library
exec "$build/src/velmora" "$@"
