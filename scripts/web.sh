#!/usr/bin/env bash
# Fresh machine to the app in the browser: installs what is missing (Debian
# and npm packages), builds the C libraries with emcc (cached outside the
# clone, see scripts/web/deps.sh), the resource folder, the app compiled to
# WebAssembly (twice: with threads, and without for pages that cannot be
# cross-origin isolated) and the site in build-web/site/, then serves it at
# http://127.0.0.1:${PORT:-8080}/. With --build it stops after building; with
# --lan it serves on every interface, for phones on the same network.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${VELMORA_WEB_BUILD:-$root/build-web}"
jobs="${VELMORA_WEB_JOBS:-6}"
build_only=0
host=127.0.0.1
for arg in "$@"; do
  case "$arg" in
    --build) build_only=1 ;;
    --lan) host=0.0.0.0 ;;
    *) echo "usage: scripts/web.sh [--build] [--lan]   (PORT=N to serve elsewhere)" >&2; exit 2 ;;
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

export NODE_PATH=/usr/share/nodejs
export EM_CACHE="${VELMORA_WEB_CACHE:-/var/cache/velmora-web}/emcache"
export EMCC_SKIP_SANITY_CHECK=1
# One app build: $1 = with threads (1) or not (0), $2 = its build folder.
build_app() {
  local prefix
  prefix="$(VELMORA_WEB_THREADS="$1" bash "$root/scripts/web/deps.sh" | tail -n 1)"
  emcmake cmake -S "$root" -B "$2" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF \
          -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_RESOURCES=OFF -DVELMORA_WEB_PREFIX="$prefix" \
          -DVELMORA_WEB_THREADS="$([ "$1" = 1 ] && echo ON || echo OFF)" \
          -DVELMORA_FEEDBACK_BASE_URL="${VELMORA_FEEDBACK_BASE_URL:-}" \
          ${VELMORA_PRIVACY_BASE_URL:+-DVELMORA_PRIVACY_BASE_URL="$VELMORA_PRIVACY_BASE_URL"} >/dev/null
  cmake --build "$2" -j "$jobs" --target velmora
}
build_app 1 "$out/app"
build_app 0 "$out/app-single"
/usr/bin/python3 "$root/tools/web/build_site.py" --resources "$resources" --app "$out/app/src" \
        --app-single "$out/app-single/src" --page "$root/web" --out "$out/site"

[ "$build_only" -eq 1 ] && exit 0
exec node "$root/tools/web/serve.mjs" "$out/site" "${PORT:-8080}" "$host"
