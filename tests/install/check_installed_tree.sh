#!/usr/bin/env bash
# Installs the build as a package would (DESTDIR, prefix /usr) into a temporary folder and checks
# what a desktop needs of it: the program, its desktop entry and AppStream metainfo that pass
# their validators with no remark, and the icon in every size of the theme. The user's own
# install_manifest.txt in the build folder is left as it was.
# Usage: check_installed_tree.sh <cmake> <build dir> <app id> <version>
set -euo pipefail
cmake=$1 build=$2 id=$3 version=$4

. "$(dirname "$0")/scratch.sh"

DESTDIR=$work/root "$cmake" --install "$build" --prefix /usr --component vireldo > "$work/install.log" \
  || { cat "$work/install.log"; fail "cmake --install failed"; exit 1; }
usr=$work/root/usr

manifest_unchanged "installing into a temporary folder"

# What the tree holds.
[ -x "$usr/bin/vireldo" ] || fail "no program at bin/vireldo"
desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "no desktop entry at share/applications/$id.desktop"
[ -f "$metainfo" ] || fail "no metainfo at share/metainfo/$id.metainfo.xml"
for size in 16 32 48 64 128 256; do
  [ -f "$usr/share/icons/hicolor/${size}x${size}/apps/vireldo.png" ] || fail "no ${size}x${size} icon"
done
[ -f "$usr/share/icons/hicolor/scalable/apps/vireldo.svg" ] || fail "no scalable icon"
stray=$(cd "$usr" && find . -type f ! -path ./bin/vireldo ! -path ./share/applications/"$id".desktop \
          ! -path ./share/metainfo/"$id".metainfo.xml ! -path './share/icons/hicolor/*/apps/vireldo.*')
[ -z "$stray" ] || fail "files the program does not need were installed: $stray"
[ "$failures" -eq 0 ] || exit 1

# The validators: any error, warning or hint fails.
if ! report=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$report" ]; then
  fail "desktop-file-validate: $report"
fi
# validate-tree also checks that the metainfo's launchable names an installed desktop entry.
if ! report=$(appstreamcli validate-tree --no-net --strict --pedantic "$usr" 2>&1); then
  fail "appstreamcli validate-tree: $report"
fi

# The entry starts the installed program by the icon the theme holds; the metainfo describes this
# version and launches this entry.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = vireldo ] || fail "Exec is '$(entry Exec)', not the installed program vireldo"
[ "$(entry Icon)" = vireldo ] || fail "Icon is '$(entry Icon)', not the installed icon vireldo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo lists no release $version"

[ "$failures" -eq 0 ] && echo "the installed tree is complete and valid"
[ "$failures" -eq 0 ]
