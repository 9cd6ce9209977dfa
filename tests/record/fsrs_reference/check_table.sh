#!/usr/bin/env bash
# The committed reference table is what ts-fsrs gives today; skipped (77)
# where node or the reference package is not installed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if ! command -v node >/dev/null || [ ! -d "$here/node_modules/ts-fsrs" ]; then
    echo "fsrs reference table: node or ts-fsrs missing (npm ci --prefix $here); skipped"
    exit 77
fi
exec node "$here/generate.mjs" --check "$here/fsrs_reference.txt"
