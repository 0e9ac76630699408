#!/usr/bin/env bash
# Makes the portable zip with CPack as scripts/package-windows does, checks it holds the program
# and its README in one top folder and nothing else, and unpacks it into <work>/bare, a folder of
# its own, for the Windows test that runs the program from there.
# Usage: unpack_windows_zip.sh <cpack> <build dir> <version> <work>
set -euo pipefail
cpack=$1 build=$2 version=$3 work=$4

rm -rf "$work"
mkdir -p "$work/bare"
"$cpack" -G ZIP --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; echo "FAIL: cpack failed"; exit 1; }
zip=$work/out/vireldo-$version-win64.zip
[ -f "$zip" ] || { ls -l "$work/out"; echo "FAIL: no $(basename "$zip")"; exit 1; }

listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "vireldo-$version-win64/README.txt" "vireldo-$version-win64/vireldo.exe")
[ "$listed" = "$expected" ] || { echo "FAIL: the zip holds"; echo "$listed"; echo "expected"; echo "$expected"; exit 1; }
grep -q "Vireldo $version" <(unzip -p "$zip" "vireldo-$version-win64/README.txt") \
  || { echo "FAIL: the README names no version $version"; exit 1; }

unzip -q "$zip" -d "$work/bare"
echo "unpacked $(basename "$zip") into $work/bare"
