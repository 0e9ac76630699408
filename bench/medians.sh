# Shared by the list benchmarks' run.sh: medians of the "mode=... field=value" lines they collect.
# Source it, then call median MODE FIELD with RESULTS naming the file of lines, and
# print_medians MODE... for the table.

median() { # mode field
    grep "^mode=$1 " "$RESULTS" | tr ' ' '\n' | grep "^$2=" | cut -d= -f2 | sort -n |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

print_medians() { # mode...
    printf '%-6s %10s %12s %14s %16s\n' mode ms freeze_ms freeze_cpu_ms bytes_per_entry
    for mode in "$@"; do
        printf '%-6s %10s %12s %14s %16s\n' "$mode" "$(median "$mode" ms)" "$(median "$mode" freeze_ms)" \
            "$(median "$mode" freeze_cpu_ms)" "$(median "$mode" bytes_per_entry)"
    done
}
