#!/usr/bin/env bash
# Configures and builds one tree. Usage: scripts/build.sh [BUILD_DIR] [extra cmake args...]
# Warnings are errors, as in CI, so a developer sees what CI sees (QV_WERROR=OFF in the
# environment relaxes that for one configure).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}; shift || true
jobs=${QV_JOBS:-$(nproc)}
cmake -S "$root" -B "$dir" -G Ninja -DQV_WERROR="${QV_WERROR:-ON}" "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
