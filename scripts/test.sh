#!/usr/bin/env bash
# Fresh machine to green: installs what is missing, builds the app, its
# resources and tests with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMORA_TEST_BUILD:-$root/build}"
jobs="$(nproc)"

bash "$root/scripts/setup.sh"
npm ci --prefix "$root/tools" --no-audit --no-fund --loglevel=error

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 900
