# Medians for the benchmarks' run scripts. Source it, then:
#   median_of_lines        the median of the numbers on standard input, one a line ("n/a" for none;
#                          the mean of the middle two for an even count)
#   median MODE FIELD      over the "mode=... field=value" lines of the file RESULTS names
#   print_medians MODE...  the table of the list benchmarks

median_of_lines() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

median() { # mode field
    grep "^mode=$1 " "$RESULTS" | tr ' ' '\n' | grep "^$2=" | cut -d= -f2 | median_of_lines
}

print_medians() { # mode...
    printf '%-6s %10s %12s %14s %16s\n' mode ms freeze_ms freeze_cpu_ms bytes_per_entry
    for mode in "$@"; do
        printf '%-6s %10s %12s %14s %16s\n' "$mode" "$(median "$mode" ms)" "$(median "$mode" freeze_ms)" \
            "$(median "$mode" freeze_cpu_ms)" "$(median "$mode" bytes_per_entry)"
    done
}
