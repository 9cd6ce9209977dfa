#!/usr/bin/env bash
# Fresh machine to the feedback server: installs what building it needs
# (scripts/server/apt-packages.txt), builds velmora-server on its own and
# starts it on 127.0.0.1:8090 with its SQLite database in server-data/ and the
# site of build-web/site/ when that is built (bash scripts/web.sh --build).
# Arguments go to the server and win over these defaults (--listen, --db,
# --site, --origin, ...); "bash scripts/server.sh admin list" reads the
# same database.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELMORA_SERVER_BUILD:-$root/build-server}"

bash "$root/scripts/setup.sh" "$root/scripts/server/apt-packages.txt"
cmake -S "$root/server" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target velmora-server >/dev/null
server="$build/velmora-server"
db="$root/server-data/velmora.db"

if [ "${1:-}" = admin ]; then
  [ $# -ge 2 ] || { echo "usage: scripts/server.sh admin list|export [--since DATE] [--format csv|json]" >&2; exit 2; }
  exec "$server" admin "$2" --db "$db" "${@:3}"
fi
defaults=(--listen 127.0.0.1:8090 --db "$db")
[ -d "$root/build-web/site" ] && defaults+=(--site "$root/build-web/site")
exec "$server" "${defaults[@]}" "$@"
