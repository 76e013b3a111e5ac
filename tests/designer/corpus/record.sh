#!/bin/sh
# Records the reference of every corpus session with the designer of a build:
#   tests/designer/corpus/record.sh [BUILD_DIR]     (default: build)
# It rewrites pictures/ and digests.sha256 beside this script; see
# README.md here for what they hold and when to record them again.
set -eu

corpus=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$corpus/../../../build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -rf "$corpus/pictures"
mkdir -p "$corpus/pictures"

for keys in "$corpus"/sessions/*.keys; do
    name=$(basename "$keys" .keys)
    case $name in
        *_egamono) adapter=egamono ;;
        *_ega) adapter=ega ;;
        *) adapter=vga ;;
    esac
    mkdir -p "$work/run/$name" "$work/record/$name"
    status=0
    (cd "$work/run/$name" &&
        VARNEL_UI=script VARNEL_ADAPTER=$adapter VARNEL_RECORD="$work/record/$name" \
            "$build/designer" <"$keys" >"$work/record/$name/stdout") || status=$?
    if [ "$status" -ne 0 ]; then
        echo "$name: designer ended with status $status" >&2
        exit 1
    fi
    for picture in "$work/run/$name"/*.OBR; do
        [ -e "$picture" ] || continue
        mkdir -p "$corpus/pictures/$name"
        cp "$picture" "$corpus/pictures/$name/"
    done
done

(cd "$work/record" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum) >"$corpus/digests.sha256"
