#!/usr/bin/env bash
# Fresh machine to green: installs what is missing, builds the app, its
# resources and tests with AddressSanitizer and UBSan, and runs every test;
# then builds the app for the browser and runs its suite in headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMORA_TEST_BUILD:-$root/build}"
jobs="$(nproc)"

bash "$root/scripts/setup.sh"
bash "$root/scripts/setup.sh" "$root/tests/server/apt-packages.txt"
npm ci --prefix "$root/tools" --no-audit --no-fund --loglevel=error
# The reference scheduler the review's table is checked against (tests only).
npm ci --prefix "$root/tests/record/fsrs_reference" --no-audit --no-fund --loglevel=error

# The forms have the shipped default, no server (a test points them at its
# own); the privacy pages are this machine's discard port, so a test that
# opens one reaches nothing off the machine.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
      -DVELMORA_FEEDBACK_BASE_URL= -DVELMORA_PRIVACY_BASE_URL=http://127.0.0.1:9
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 900)

# The browser build on the resources just built, and its suite in headless Chromium.
# The forms post to the page's own origin, as shipped.
VELMORA_WEB_RESOURCES="$build/resources" \
  VELMORA_PRIVACY_BASE_URL=http://127.0.0.1:9 bash "$root/scripts/web.sh" --build
npm ci --prefix "$root/tests/web" --no-audit --no-fund --loglevel=error
VELMORA_SERVER="$build/server/velmora-server" node --test --test-concurrency=1 "$root/tests/web/"
