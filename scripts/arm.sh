#!/usr/bin/env bash
# The native core on the phones' processors: cross-builds the whole tree for 64-bit ARM
# (arm64-v8a, aarch64-linux-gnu) and 32-bit ARM (armeabi-v7a, arm-linux-gnueabihf) with
# Debian's cross compilers, runs the tests under qemu-user, and checks that the three
# architectures agree with each other.
#
#   scripts/arm.sh          the whole run: both ARM trees (build-arm64, build-armhf), every
#                           test that can run under qemu, then the comparison with x86-64
#                           (the normal build/, built first if it is missing)
#   scripts/arm.sh --ci     the bounded part CI runs: arm64 only, the grid rules, the economy's rules and level
#                           files, the store, the parsers (plists, files, atlases, fonts,
#                           layout documents), the level kit and the library's exports
#
# What runs where. Under qemu (labels engine, game, levels, levelkit, jni): the engine, the
# game with its player-like tests, the level kit, and the check that libquorvane.so exports
# exactly the JNI entry points of the x86-64 build (tests/jni/exports.txt; the library links
# with --no-undefined on every processor). On x86-64 only:
#   - jvm: the library inside a real JVM; a JVM under qemu-user is too slow to be useful
#     and the JNI code is the same C++ (jni.h and Linux's jni_md.h do not depend on the
#     processor)
#   - window: needs an X server and a GL-capable SDL video driver
#   - network: HTTP against local servers, libcurl's own code, nothing of ours that
#     depends on the processor
#   - desktop, scripts/e2e, assets: Python drives the program or checks generated files;
#     the program itself is compared below by running it under qemu
# The comparison: `levelkit stats` (cells, pieces, solution counts and search effort of all
# 1,000 levels) and headless screenshots with a fixed seed (the home screen, the level
# selection, Easy 1-1 before and after its pieces were dragged onto their drop targets, and
# three later levels) must agree on the three architectures (see the tolerance below).
#
# Installs what it needs (Debian 12, as root): the foreign architectures, the cross
# compilers, qemu-user and the :arm64 / :armhf development libraries. QV_JOBS sets the
# build's parallelism (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QV_JOBS:-$(nproc)}
ci=0
[ "${1:-}" = "--ci" ] && ci=1

arches=(arm64 armhf)
[ $ci = 1 ] && arches=(arm64)

triple() { case $1 in arm64) echo aarch64-linux-gnu ;; armhf) echo arm-linux-gnueabihf ;; esac; }
qemu() { case $1 in arm64) echo qemu-aarch64 ;; armhf) echo qemu-arm ;; esac; }

install() {
    local libs=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libsqlite3-dev
                libtinyxml2-dev libcurl4-openssl-dev libgtest-dev libgmock-dev
                # the desktop program's crash record names functions with Boost.Stacktrace
                libboost-stacktrace-dev
                # SDL2_mixer's fluidsynth wants a JACK; left to itself apt takes the one
                # that cannot be installed for two architectures at once
                libjack-jackd2-dev)
    local pkgs=(qemu-user) missing=()
    for a in "${arches[@]}"; do
        pkgs+=(crossbuild-essential-$a)
        for l in "${libs[@]}"; do pkgs+=("$l:$a"); done
    done
    for p in "${pkgs[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    local SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    for a in "${arches[@]}"; do
        dpkg --print-foreign-architectures | grep -qx "$a" || $SUDO dpkg --add-architecture "$a"
    done
    $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "${missing[@]}" >/dev/null
}

configure() {
    local a=$1
    cmake -S "$root" -B "$root/build-$a" -G Ninja -DQV_WERROR=ON -DQV_BENCH=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$(triple "$a").cmake" >/dev/null
}

# The labels that run under qemu, and the CI part's test programs and labels.
run_labels='engine|game|levels|levelkit|jni'
skip_labels='window|jvm|network|e2e'
ci_targets=(game_rules_tests game_economy_tests engine_storage_tests engine_platform_tests engine_layout_tests
            engine_render_tests levelkit_tests qv_jni)
ci_labels='^(rules|economy|storage|platform|layout|render|levelkit|jni)$'

"$root/scripts/deps.sh"
install

for a in "${arches[@]}"; do
    echo "== $a: build =="
    configure "$a"
    if [ $ci = 1 ]; then
        cmake --build "$root/build-$a" -j "$jobs" --target "${ci_targets[@]}"
        labels=$ci_labels
    else
        cmake --build "$root/build-$a" -j "$jobs"
        labels=$run_labels
    fi
    echo "== $a: tests under $(qemu "$a") =="
    (cd "$root/build-$a" && ctest --output-on-failure -j "$jobs" --timeout 600 -L "$labels" -LE "$skip_labels")
done
[ $ci = 1 ] && exit 0

echo "== the three architectures agree =="
if [ ! -x "$root/build/desktop/quorvane" ]; then
    QV_WERROR=ON "$root/scripts/build.sh" "$root/build"
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat >"$out/level.txt" <<'EOF'
wait 1.0
shot level.png
EOF
# run ARCH PROGRAM ARGS...: a program of one architecture's tree, under qemu on ARM.
run() {
    local a=$1 prog=$2; shift 2
    case $a in
        x86-64) "$root/build/$prog" "$@" ;;
        *) "$(qemu "$a")" "$root/build-$a/$prog" "$@" ;;
    esac
}
for a in x86-64 "${arches[@]}"; do
    mkdir -p "$out/$a"
    run "$a" tools/levelkit/levelkit stats --quiet >"$out/$a/stats.txt" 2>/dev/null
    (cd "$out/$a" && run "$a" desktop/quorvane --headless --fast --seed 7 --size 450x720 \
        --data-dir "$out/$a/data" --script "$root/tests/scripts/play-easy-1-1.txt" >/dev/null 2>&1)
    for lv in "Normal 2 17" "Hard 4 33" "VeryHard 5 50"; do
        name=$(echo "$lv" | tr ' ' '-')
        mkdir -p "$out/$a/$name"
        # shellcheck disable=SC2086
        (cd "$out/$a/$name" && run "$a" desktop/quorvane --headless --fast --seed 7 --size 450x720 \
            --data-dir "$out/$a/$name/data" --level $lv --script "$out/level.txt" >/dev/null 2>&1)
        mv "$out/$a/$name/level.png" "$out/$a/level-$name.png"
    done
done
# Text must be identical. Pictures must be too, except that a picture drawn turned (the
# cells flying off a finished board) may differ by a few levels in some pixels: the C
# library's sinf/cosf/atan2 and SDL's own turning of a surface round their last bit
# differently on each processor. At most 8 of 255 in a channel, in at most 1% of the pixels.
fail=0
for a in "${arches[@]}"; do
    for f in "$out/x86-64"/*.txt; do
        n=$(basename "$f")
        if cmp -s "$f" "$out/$a/$n"; then
            echo "same on x86-64 and $a: $n"
        else
            echo "DIFFERS on x86-64 and $a: $n"
            diff "$f" "$out/$a/$n" | head -20 || true
            fail=1
        fi
    done
    /usr/bin/python3 - "$out/x86-64" "$out/$a" "$a" <<'PYEOF' || fail=1
import pathlib, sys
import numpy as np
from PIL import Image
ref, other, arch = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
bad = 0
for f in sorted(ref.glob("*.png")):
    g = other / f.name
    a = np.asarray(Image.open(f).convert("RGBA"), dtype=np.int16)
    b = np.asarray(Image.open(g).convert("RGBA"), dtype=np.int16) if g.exists() else None
    if b is None or a.shape != b.shape:
        print(f"DIFFERS on x86-64 and {arch}: {f.name} (missing or another size)")
        bad = 1
        continue
    d = np.abs(a - b).max(axis=2)
    n, worst = int((d > 0).sum()), int(d.max())
    if n == 0:
        print(f"same on x86-64 and {arch}: {f.name}")
    elif worst <= 8 and n <= d.size // 100:
        print(f"same within rounding on x86-64 and {arch}: {f.name} ({n} pixels, at most {worst} levels)")
    else:
        print(f"DIFFERS on x86-64 and {arch}: {f.name} ({n} pixels, up to {worst} levels)")
        bad = 1
sys.exit(bad)
PYEOF
done
exit $fail
