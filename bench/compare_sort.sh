#!/bin/sh
# Growth of the contour sorting from the nesting sheet to the sheet ten times as large, for
# one or more builds, run alternately so that a change in the machine's load touches every
# build and both sheets alike:
#   bench/compare_sort.sh [rounds, default 3] <build> [<build> ...]
# Each round runs bench_sort of every build on both sheets (its own median of 3 runs each);
# the script prints, per build, the medians over the rounds of the whole sorting and of each
# pass (building, way with enclosure, direction) on both sheets with their growth factors,
# and the load average before and after.
# The builds need "cmake --build <build> --target bench_sort bench_nesting bench_nesting10".
set -e
rounds=3
case "$1" in
    '' | *[!0-9]*) ;;
    *) rounds=$1; shift ;;
esac
if [ $# -lt 1 ]; then
    echo "usage: $0 [rounds] <build> [<build> ...]" >&2
    exit 2
fi
for build in "$@"; do
    for file in bench_sort bench_nesting.dxf bench_nesting10.dxf; do
        if [ ! -e "$build/bench/$file" ]; then
            echo "$build/bench/$file is missing" >&2
            exit 1
        fi
    done
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
round=1
while [ "$round" -le "$rounds" ]; do
    b=0
    for build in "$@"; do
        b=$((b + 1))
        for sheet in bench_nesting bench_nesting10; do
            "$build/bench/bench_sort" "$build/bench/$sheet.dxf" 3 >"$out/run" 2>/dev/null
            # "sorting (...): median 0.073 s, ..." and "passes: building 0.013 s, way ... 0.054
            # s, direction 0.005 s"
            awk '/^sorting/ { for (i = 1; i <= NF; ++i) if ($i == "median") print $(i + 1) }' \
                "$out/run" >>"$out/$b.$sheet.whole"
            awk '/^passes:/ { print $3, $8, $11 }' "$out/run" >>"$out/$b.$sheet.passes"
        done
    done
    round=$((round + 1))
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
pass() {
    cut -d' ' -f"$1" "$out/$2.$3.passes" | median
}
growth() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0) printf "%.1f", b / a; else print "-" }'
}
b=0
for build in "$@"; do
    b=$((b + 1))
    small=$(median <"$out/$b.bench_nesting.whole")
    large=$(median <"$out/$b.bench_nesting10.whole")
    echo "$build: whole sorting $small s -> $large s, $(growth "$small" "$large") times"
    for p in 1:building 2:way 3:direction; do
        s=$(pass "${p%%:*}" "$b" bench_nesting)
        l=$(pass "${p%%:*}" "$b" bench_nesting10)
        echo "    ${p#*:}: $s s -> $l s, $(growth "$s" "$l") times"
    done
done
