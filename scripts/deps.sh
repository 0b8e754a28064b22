#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Quorvane needs.
# Safe to run again: it only calls apt-get when a package is missing.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libtinyxml2-dev nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libboost-stacktrace-dev binutils
  openjdk-17-jdk-headless
  xvfb xauth xdotool x11-utils sqlite3 openssl
  python3 python3-numpy python3-pil libraqm0 librsvg2-bin imagemagick
  sox libsox-fmt-all vorbis-tools lame
  fonts-dejavu-core fonts-noto-cjk
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
