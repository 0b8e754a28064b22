#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build first, then the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer. Window tests run under
# Xvfb. Set QV_SKIP_SANITIZE=1 to skip the sanitizer pass on a developer machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=${QV_JOBS:-$(nproc)}

run_suite() {
  local dir=$1; shift
  "$root/scripts/build.sh" "$dir" "$@"
  (cd "$dir" && xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j "$jobs" --timeout 600)
}

echo "== build and test =="
run_suite "$root/build"
if [ "${QV_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== build and test under ASan + UBSan =="
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp
  run_suite "$root/build-asan" -DQV_SANITIZE=ON -DQV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
fi
if [ "${CI:-}" = "true" ] || [ "${QV_FUZZ:-0}" = "1" ]; then
  echo "== fuzz the parsers (bounded time) =="
  "$root/scripts/fuzz.sh" "$root/build-fuzz"
fi
