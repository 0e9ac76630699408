#!/bin/bash
# Builds the benchmark's folders: <root>/dir1000/dir1000/... 20 levels deep, and at every level
# 2,000 sibling folders dir0000 … dir1999 (the path goes through dir1000).
set -euo pipefail
root=${1:?usage: generate.sh <root> [levels] [siblings]}
levels=${2:-20}
siblings=${3:-2000}
mkdir -p "$root"
at=$root
for ((level = 0; level < levels; level++)); do
  (cd "$at" && seq -f 'dir%04g' 0 $((siblings - 1)) | xargs mkdir -p)
  at=$at/dir1000
done
echo "$at"
