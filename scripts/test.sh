#!/usr/bin/env bash
# Installs what is missing, checks the format, builds, and runs every test: the normal
# build first, then the same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
# Warnings are errors in every build. Window tests run under Xvfb. In CI (or with
# QV_FUZZ=1) the fuzz build follows: the whole tree again with clang, warnings as errors,
# then each fuzzer for a bounded time (QV_FUZZ_SECONDS, 0 to build only). In CI (or with
# QV_ARM=1) the bounded arm64 part of scripts/arm.sh runs too (`scripts/arm.sh --ci`).
# Set QV_SKIP_SANITIZE=1 to skip the sanitizer pass on a developer machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=${QV_JOBS:-$(nproc)}

run_suite() {
  local dir=$1; shift
  QV_WERROR=ON "$root/scripts/build.sh" "$dir" "$@"
  "$root/scripts/check-labels.sh" "$dir"
  (cd "$dir" && xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j "$jobs" --timeout 600)
}

echo "== format =="
"$root/scripts/check-format.sh"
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
  echo "== clang build and fuzzing of the parsers (bounded time) =="
  "$root/scripts/fuzz.sh" "$root/build-fuzz"
fi
# Last: its install brings in the arm64 libraries, which may move amd64 packages to the
# same versions; the x86-64 builds above are done by then.
if [ "${CI:-}" = "true" ] || [ "${QV_ARM:-0}" = "1" ]; then
  echo "== arm64 cross build: the rules, the store and the parsers under qemu =="
  "$root/scripts/arm.sh" --ci
fi
