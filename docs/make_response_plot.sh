#!/bin/sh
# The README's response analysis made again: the report on standard output
# and its plot as docs/response-analysis.png.
#
#   docs/make_response_plot.sh [BUILD_DIR]   (default: build, from the top folder)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
"$build/varnel-design" --edges 1k,2k --pass-db -0.5 --check-pass-db -1 \
  --series E24 --tolerance L=5%,C=5% --plot docs/response-analysis.png
