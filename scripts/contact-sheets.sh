#!/bin/sh
# Every screen and pop-up of the game drawn headless at the three screen shapes (800 x 1066,
# 800 x 1280, 800 x 1422) and in the four languages at 800 x 1280, one contact sheet each:
#   docs/screenshots/contact-800x1066.png, contact-800x1280.png, contact-800x1422.png,
#   docs/screenshots/contact-800x1280-de.png, -fr.png, -it.png
# The single pictures stay in BUILD/contact-shots/. Usage: scripts/contact-sheets.sh [BUILD]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
ninja -C "$build" screens >/dev/null
shots=$build/contact-shots
out=$root/docs/screenshots
mkdir -p "$out"
sheet() {  # size lang name
    rm -rf "$shots/$3"
    "$build/tests/e2e/screens" --size "$1" --lang "$2" --out "$shots/$3" ||
        echo "contact-sheets: $3: a screen did not open or was not drawn (above)" >&2
    /usr/bin/python3 "$root/scripts/contact-sheets.py" --in "$shots/$3" --out "$out/contact-$3.png" \
        --title "Quorvane, every screen: $1, $2"
    echo "$out/contact-$3.png"
}
sheet 800x1066 en 800x1066
sheet 800x1280 en 800x1280
sheet 800x1422 en 800x1422
sheet 800x1280 de 800x1280-de
sheet 800x1280 fr 800x1280-fr
sheet 800x1280 it 800x1280-it
