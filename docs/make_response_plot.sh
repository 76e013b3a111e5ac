#!/bin/sh
# The README's response analysis made again: the reports on standard output,
# the plot of the E24 low-pass as docs/response-analysis.png and that of the
# low-pass with Q = 50 inductors as docs/lossy-parts.png.
#
#   docs/make_response_plot.sh [BUILD_DIR]   (default: build, from the top folder)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
"$build/varnel-design" --edges 1k,2k --pass-db -0.5 --check-pass-db -1 \
  --series E24 --tolerance L=5%,C=5% --plot docs/response-analysis.png
"$build/varnel-design" --edges 1k,2k --series E24 --fit --tolerance L=5%,C=5%
"$build/varnel-design" --edges 1k,2k --q L=50 --plot docs/lossy-parts.png
