#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra arguments go
# to the quorvane program (try --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/desktop/quorvane" "$@"
