#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/<name>/) with clang in their own tree and runs each for
# a bounded time on a copy of its checked-in corpus (the corpus itself is never changed).
# Fails when a target cannot be built or finds a crash, a leak, a hang or a broken check;
# the input that did it is kept in BUILD_DIR/fuzz-artifacts/.
# Without named targets the whole tree is built too (game, tools, tests): this is the
# project's clang build, with warnings as errors like the GCC builds.
#
# Usage: scripts/fuzz.sh [BUILD_DIR] [TARGET...]      (default build-fuzz, every target)
#   QV_FUZZ_SECONDS   time per target (default 30; 0 builds and runs nothing)
#   QV_FUZZ_JOBS      targets run at the same time (default: half the cores, at least 1)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-fuzz}; shift || true
seconds=${QV_FUZZ_SECONDS:-30}
jobs=${QV_JOBS:-$(nproc)}
parallel=${QV_FUZZ_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DQV_FUZZ=ON -DQV_BENCH=OFF \
  -DQV_WERROR="${QV_WERROR:-ON}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# "target folder" per line, written by fuzz/CMakeLists.txt for the targets this tree has.
mapfile -t manifest < "$dir/fuzz/targets.txt"
targets=()
folders=()
for line in "${manifest[@]}"; do
  read -r t f <<<"$line"
  if [ $# -gt 0 ] && [[ ! " $* " == *" $t "* ]]; then continue; fi
  targets+=("$t")
  folders+=("$f")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets to run" >&2
  exit 1
fi
for d in "$root"/fuzz/*/; do
  name=$(basename "$d")
  if [ -f "$d/CMakeLists.txt" ] && ! grep -q " $name\$" "$dir/fuzz/targets.txt"; then
    echo "fuzz: warning: fuzz/$name has no target in this tree (see the configure messages)" >&2
  fi
done

if [ $# -eq 0 ]; then
  cmake --build "$dir" -j "$jobs"
else
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
fi
if [ "$seconds" = "0" ]; then
  echo "fuzz: built ${#targets[@]} targets; QV_FUZZ_SECONDS=0, none run"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$dir/fuzz-artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp

run_one() {
  local t=$1 f=$2
  local corpus="$work/$f/corpus" log="$work/$f.log"
  mkdir -p "$corpus"
  cp -R "$root/fuzz/$f/corpus/." "$corpus/" 2>/dev/null || true
  local dict=()
  [ -f "$root/fuzz/$f/$f.dict" ] && dict=(-dict="$root/fuzz/$f/$f.dict")
  local rc=0
  "$dir/fuzz/$f/$t" "$corpus" "${dict[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$t-" >"$log" 2>&1 || rc=$?
  local execs speed rss
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  if [ "$rc" -ne 0 ]; then
    echo "fuzz: $t FAILED (exit $rc); the last lines of its log:"
    tail -n 60 "$log"
    return 1
  fi
  echo "fuzz: $t ok: ${execs:-?} runs in ${seconds} s (${speed:-?} exec/s, peak ${rss:-?} MB), corpus $(ls "$corpus" | wc -l) inputs"
}

echo "== fuzz: ${#targets[@]} targets, ${seconds} s each, ${parallel} at a time =="
for i in "${!targets[@]}"; do
  f=${folders[$i]}
  ( rc=0; run_one "${targets[$i]}" "$f" > "$work/$f.result" 2>&1 || rc=$?; echo "$rc" > "$work/$f.rc" ) &
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
done
wait
failed=0
for f in "${folders[@]}"; do
  cat "$work/$f.result"
  [ "$(cat "$work/$f.rc" 2>/dev/null || echo 1)" = "0" ] || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: a target failed; reproduce with: $dir/fuzz/<name>/fuzz_<name> $artifacts/<file>" >&2
  exit 1
fi
echo "fuzz: every target ran clean"
