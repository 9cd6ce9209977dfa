#!/usr/bin/env bash
# Fresh machine to green: installs what is missing, builds the app, its
# resources and tests with AddressSanitizer and UBSan, and runs every test;
# then builds the app for the browser and runs its suite in headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMORA_TEST_BUILD:-$root/build}"
jobs="$(nproc)"

bash "$root/scripts/setup.sh"
npm ci --prefix "$root/tools" --no-audit --no-fund --loglevel=error
# The reference scheduler the review's table is checked against (tests only).
npm ci --prefix "$root/tests/record/fsrs_reference" --no-audit --no-fund --loglevel=error

# The test build's servers are this machine's discard port: a test that forgot
# to point the forms at its own server still posts nothing off the machine.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
      -DVELMORA_FEEDBACK_BASE_URL=http://127.0.0.1:9 -DVELMORA_PRIVACY_BASE_URL=http://127.0.0.1:9
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 900)

# The browser build on the resources just built, and its suite in headless Chromium.
VELMORA_WEB_RESOURCES="$build/resources" VELMORA_FEEDBACK_BASE_URL=http://127.0.0.1:9 \
  VELMORA_PRIVACY_BASE_URL=http://127.0.0.1:9 bash "$root/scripts/web.sh" --build
npm ci --prefix "$root/tests/web" --no-audit --no-fund --loglevel=error
node --test --test-concurrency=1 "$root/tests/web/"
