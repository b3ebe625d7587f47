#!/bin/sh
# Runs every test program of a build whole, each as one process, as a developer runs it by
# hand. CTest runs one test per process, which hides state that one test leaves behind for
# the next; this run shows it.
#   scripts/run-test-binaries.sh <build-folder> [parallel jobs] [program names...]
# Without names every test program of the build runs.
set -e
BUILD=${1:?usage: scripts/run-test-binaries.sh <build-folder> [jobs] [programs...]}
JOBS=${2:-$(nproc)}
[ $# -ge 2 ] && shift 2 || shift $#
export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
LOGS=$(mktemp -d)
trap 'rm -rf "$LOGS"' EXIT INT TERM

if [ $# -gt 0 ]; then
    for name in "$@"; do echo "$BUILD/tests/$name"; done > "$LOGS/programs"
else
    find "$BUILD/tests" -maxdepth 1 -type f -name 'tests_*' -perm -u+x | sort > "$LOGS/programs"
fi
[ -s "$LOGS/programs" ] || { echo "no test programs in $BUILD/tests" >&2; exit 1; }
# Each program writes its log beside the others and leaves a mark when it fails. A program
# still running after VANTREL_TEST_PROGRAM_SECONDS (default 1,800) is ended, and its mark
# says so; its log names the test that was running (the last one started and not ended).
BOUND=${VANTREL_TEST_PROGRAM_SECONDS:-1800}
xargs -P "$JOBS" -I{} sh -c \
    'name=$(basename "$1")
     timeout -k 10 "$3" "$1" > "$2/$name.log" 2>&1
     status=$?
     [ "$status" -eq 0 ] || echo "$status" > "$2/$name.failed"' \
    sh {} "$LOGS" "$BOUND" < "$LOGS/programs"

failed=0
while read -r program; do
    name=$(basename "$program")
    if [ -e "$LOGS/$name.failed" ]; then
        status=$(cat "$LOGS/$name.failed")
        if [ "$status" = 124 ] || [ "$status" = 137 ]; then
            running=$(grep -E '^\[ RUN      \]' "$LOGS/$name.log" | tail -n 1 | sed 's/^\[ RUN      \] //')
            echo "== $name TIMED OUT after $BOUND s when run whole, in the test $running"
        else
            echo "== $name FAILED when run whole (exit status $status):"
            grep -E '^\[  FAILED  \]' "$LOGS/$name.log" | sort -u
        fi
        tail -n 80 "$LOGS/$name.log"
        failed=1
    else
        echo "== $name passed when run whole ($(grep -Eo '[0-9]+ tests? from [0-9]+ test suites? ran' "$LOGS/$name.log" | head -1))"
        # Skipped tests are named, so that the caller can refuse them (test.sh in CI).
        grep -E '^\[  SKIPPED \] [A-Za-z0-9_/.]+ \(' "$LOGS/$name.log" | sed "s/^/   $name: /" || true
    fi
done < "$LOGS/programs"
[ "$failed" -eq 0 ]
