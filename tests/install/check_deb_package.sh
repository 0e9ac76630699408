#!/usr/bin/env bash
# Makes the Debian package with CPack in a temporary folder and reads it back with dpkg-deb: its
# dependencies, worked out from the libraries the program links, name Qt's widget library and
# the C library; its architecture is dpkg's; every file lies under /usr.
# Usage: check_deb_package.sh <cpack> <build dir> <version>
set -euo pipefail
cpack=$1 build=$2 version=$3

. "$(dirname "$0")/scratch.sh"

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; echo "FAIL: cpack failed"; exit 1; }

manifest_unchanged "making the package"

architecture=$(dpkg --print-architecture)
deb=$work/out/vireldo_${version}_${architecture}.deb
[ -f "$deb" ] || { ls -l "$work/out"; echo "FAIL: no $(basename "$deb")"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vireldo ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is '$(field Architecture)', dpkg's is $architecture"
depends=$(field Depends)
# One entry per dependency, without its version: "libc6 (>= 2.34)" -> "libc6".
names=$(tr ',' '\n' <<< "$depends" | sed -e 's/(.*)//' -e 's/[[:space:]]//g')
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins xdg-utils; do
  grep -qx "$needed" <<< "$names" || fail "Depends lacks $needed: $depends"
done
# A version bound shows that dpkg-shlibdeps worked the entry out rather than a fixed list.
grep -Eq 'libqt6widgets6 \(>= [0-9]' <<< "$depends" || fail "Depends gives libqt6widgets6 no version from its symbols: $depends"

files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
outside=$(grep -v '^\./usr/' <<< "$files" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
for wanted in ./usr/bin/vireldo ./usr/share/metainfo/ ./usr/share/applications/ \
              ./usr/share/icons/hicolor/256x256/apps/vireldo.png ./usr/share/icons/hicolor/scalable/apps/vireldo.svg; do
  grep -q "^$wanted" <<< "$files" || fail "the package lacks $wanted"
done
# The Windows program, the tests and the benchmarks have no place in it.
extra=$(grep -Ev '^\./(usr/?)?$|^\./usr/(bin|share)/?$|^\./usr/bin/vireldo$|^\./usr/share/(applications|metainfo|icons)/' <<< "$files" || true)
[ -z "$extra" ] || fail "the package holds more than the program and its desktop files: $extra"

[ "$failures" -eq 0 ] && echo "the package is complete: Depends: $depends"
[ "$failures" -eq 0 ]
