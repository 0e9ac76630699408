#!/bin/bash
# Runs the tree navigation benchmark in several fresh processes and prints the medians.
# Usage: bench/treenav/run.sh [build dir] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
runs=${2:-7}
program=$build/bench/treenav/treenav_bench
qtfloor=$build/bench/treenav/treenav_qt_view_floor
work=${TMPDIR:-/tmp}/vireldo-treenav
home=$(mktemp -d "${TMPDIR:-/tmp}/vireldo-treenav-home-XXXXXX")
trap 'rm -rf "$home"' EXIT

if [[ ! -d $work/dir1000 ]]; then
  "$here/generate.sh" "$work" 20 2000 > /dev/null
fi
deep=$work$(printf '/dir1000%.0s' {1..20})

results=()
for ((i = 0; i < runs; i++)); do
  # A home of its own, so that the run never reads or writes the real one.
  results+=("$(HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=offscreen "$program" "$work" "$deep" 20)")
  # Qt's own view over names read beforehand, in a fresh process of its own, run for run.
  results+=("$(HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=offscreen "$qtfloor" "$work" dir1000 20)")
done
. "$here/../medians.sh"
for key in readdir readdir2 readall setpath navigate again faults qtview qtlayout qtselect qtpaint qtscroll; do
  values=$(printf '%s\n' "${results[@]}" | tr ' ' '\n' | sed -n "s/^$key=//p" | sort -g)
  count=$(grep -c . <<< "$values" || true)
  printf '%-9s median %9s ms of %d runs (all: %s)\n' "$key" "$(median_of_lines <<< "$values")" "$count" "$(tr '\n' ' ' <<< "$values")"
done
