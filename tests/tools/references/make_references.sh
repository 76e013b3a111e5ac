#!/bin/sh
# Makes the print stream of the preview test and its reference picture with
# the escp2png of a build:
#   tests/tools/references/make_references.sh [BUILD_DIR]     (default: build)
# densities.prn: one band at each density picprint uses (60, 90 and 120 dots
# per inch across), each a solid block of 16 dot columns and a zigzag of 32,
# then a band that changes density within the line. densities.png is what
# escp2png draws of it at 360 dots per inch; record it again only after
# checking by eye that a changed preview is the right one.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../../build}" && pwd)

bytes() {
    for byte in "$@"; do printf "\\$(printf %03o "$byte")"; done
}

band() {  # band DENSITY: ESC * m, 48 columns: 16 solid, 32 in a zigzag
    bytes 27 42 "$1" 48 0
    i=0
    while [ $i -lt 16 ]; do bytes 255; i=$((i + 1)); done
    i=0
    while [ $i -lt 32 ]; do bytes $((128 >> (i % 8))); i=$((i + 1)); done
    bytes 13 10
}

{
    bytes 27 65 8 13 10
    band 0
    band 6
    band 1
    bytes 27 42 0 4 0 170 170 170 170 27 42 1 8 0 85 85 85 85 85 85 85 85 13 10
    bytes 27 50 13 10
} >"$here/densities.prn"

"$build/escp2png" "$here/densities.prn" "$here/densities.png"
