#!/bin/sh
# Fills a new folder with COUNT entries in no order, the way big folders look: about 1% folders,
# files of several types and some without an extension, about 1% hidden (Wine shows a name that
# starts with "." as hidden). Made from the Linux side: under Wine each new file makes the
# folder be searched for its name first, so 100,000 files would take half an hour there.
#   bench/listpane_win/generate.sh FOLDER COUNT SEED
set -eu
dir=$1
count=$2
seed=$3
mkdir "$dir"
cd "$dir"
awk -v n="$count" -v seed="$seed" 'BEGIN {
    srand(seed)
    split(".txt .dat .log .jpg .cpp", ext, " ")
    for (i = 0; i < n; i++) {
        kind = int(rand() * 100)
        if (kind == 0) { printf "d folder-%06d\n", i; continue }
        e = int(rand() * 6)
        printf "f %sfile-%d%s\n", (kind == 1 ? "." : ""), i, (e < 5 ? ext[e + 1] : "")
    }
}' | {
    folders=$(mktemp) files=$(mktemp)
    while read -r kind name; do
        if [ "$kind" = d ]; then echo "$name" >> "$folders"; else echo "$name" >> "$files"; fi
    done
    xargs mkdir < "$folders"
    xargs touch < "$files"
    rm -f "$folders" "$files"
}
echo "made $(ls -A | wc -l) entries"
