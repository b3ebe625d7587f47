#!/bin/sh
# Runs the DXF benchmark as several separate processes and prints the median of their
# first-load figures and the median of their median figures (MB/s, MB = 10^6 bytes).
# Single runs vary too much from process to process to be compared on their own.
#   bench/run_bench.sh [build folder, default build] [processes, default 5]
set -eu
build=${1:-build}
processes=${2:-5}
program="$build/bench/bench_dxf"
drawing="$build/bench/bench_drawing.dxf"
if [ ! -x "$program" ] || [ ! -f "$drawing" ]; then
    echo "build the benchmark first: cmake --build $build --target bench" >&2
    exit 2
fi
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
i=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT
while [ "$i" -lt "$processes" ]; do
    QT_QPA_PLATFORM=offscreen "$program" "$drawing" 2>/dev/null | tee -a "$out" | grep '^speed'
    i=$((i + 1))
done
grep '^file' "$out" | head -n 1
# speed: first load: F MB/s, best B MB/s, median M MB/s
grep '^speed' "$out" | awk '
    { first[NR] = $4; median[NR] = $10 }
    function med(a, n,    i, j, t) {
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
        printf "median of %d processes: first load %.1f MB/s, median load %.1f MB/s\n",
               NR, med(first, NR), med(median, NR)
    }'
