#!/usr/bin/env bash
# Fresh machine to the app in the browser: installs what is missing (Debian
# and npm packages), builds the C libraries with emcc (cached outside the
# clone, see scripts/web/deps.sh), the resource folder, the app compiled to
# WebAssembly and the site in build-web/site/, then serves it at
# http://127.0.0.1:${PORT:-8080}/. With --build it stops after building.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${VELMORA_WEB_BUILD:-$root/build-web}"
jobs="${VELMORA_WEB_JOBS:-6}"
build_only=0
for arg in "$@"; do
  case "$arg" in
    --build) build_only=1 ;;
    *) echo "usage: scripts/web.sh [--build]   (PORT=N to serve elsewhere)" >&2; exit 2 ;;
  esac
done

bash "$root/scripts/setup.sh"
bash "$root/scripts/setup.sh" "$root/scripts/web/apt-packages.txt"
npm ci --prefix "$root/tools" --no-audit --no-fund --loglevel=error

# The resources are the desktop build's (a test build may lend its own folder).
resources="${VELMORA_WEB_RESOURCES:-}"
if [ -z "$resources" ]; then
  cmake -S "$root" -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF \
        -DVELMORA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$out/host" -j "$jobs" --target resources
  resources="$out/host/resources"
fi

prefix="$(bash "$root/scripts/web/deps.sh" | tail -n 1)"
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="${VELMORA_WEB_CACHE:-/var/cache/velmora-web}/emcache"
export EMCC_SKIP_SANITY_CHECK=1
emcmake cmake -S "$root" -B "$out/app" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF \
        -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_RESOURCES=OFF -DVELMORA_WEB_PREFIX="$prefix" \
        -DVELMORA_FEEDBACK_BASE_URL="${VELMORA_FEEDBACK_BASE_URL:-}" \
        ${VELMORA_PRIVACY_BASE_URL:+-DVELMORA_PRIVACY_BASE_URL="$VELMORA_PRIVACY_BASE_URL"} >/dev/null
cmake --build "$out/app" -j "$jobs" --target velmora
/usr/bin/python3 "$root/tools/web/build_site.py" --resources "$resources" --app "$out/app/src" \
        --page "$root/web" --out "$out/site"

[ "$build_only" -eq 1 ] && exit 0
exec node "$root/tools/web/serve.mjs" "$out/site" "${PORT:-8080}"
