#!/bin/sh
# Sets up a Debian 12 machine, builds once with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (the library instrumented for the fuzzers too), runs every test
# under CTest, one a process, and every test program whole, one process each; then fuzzes
# the readers with that build for a bounded time (VANTREL_FUZZ_SECONDS for all readers
# together, default 150; see fuzz/run.sh for how it is shared). Last it builds the program
# and the benchmarks as scripts/run.sh does (g++, release) and runs that program once under
# a virtual X server: a drawing opened, the CAM cycle run, the program ended.
# Exits non-zero on any failure or sanitizer report. In CI (CI set) a skipped test fails the
# run too: setup.sh installs everything the tests need, so a skip there means a missing piece.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
. "$ROOT/scripts/setup.sh"

JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$ROOT/.ccache}"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
LOGS=$(mktemp -d)
trap 'rm -rf "$LOGS"' EXIT INT TERM
# Each stage's time, for the README's table.
STAGE_START=$(date +%s)
stage() {
    now=$(date +%s)
    echo "   ($((now - STAGE_START)) s)"
    STAGE_START=$now
    echo "== $1"
}

# One sanitizer build serves every test and the fuzzers: compiling the tests twice, a g++
# build beside this one, took most of the time on a two-core machine.
stage "build (clang, AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets)"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
# The sanitizers' stacks name functions and lines only with a symbolizer (llvm-14).
if [ -x /usr/bin/llvm-symbolizer-14 ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi
# -O1 keeps the sanitized tests quick; line tables are enough for the reports' stacks.
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DVANTREL_SANITIZE=ON \
    -DVANTREL_FUZZ=ON -DVANTREL_TESTS=ON
cmake --build build-asan -j "$JOBS"
stage "every test, one a process"
# The leak check at each process's end scans the whole heap: a quarter of a small test's
# time, paid fourteen hundred times. The whole runs below check for leaks with every test in
# them, so here it is left out.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
    ctest --test-dir build-asan --output-on-failure -j "$JOBS" | tee "$LOGS/ctest.log"
# tee hides ctest's status; its summary line tells.
grep -q '^100% tests passed' "$LOGS/ctest.log" || { echo "CTest: not every test passed" >&2; exit 1; }
stage "the test programs run whole"
"$ROOT/scripts/run-test-binaries.sh" build-asan "$JOBS" | tee "$LOGS/whole.log"
grep -q 'FAILED when run whole\|TIMED OUT' "$LOGS/whole.log" && exit 1

stage "fuzzing"
"$ROOT/fuzz/run.sh" build-asan "${VANTREL_FUZZ_SECONDS:-150}"

stage "the program as run.sh builds it (g++, release) and the benchmarks"
"$ROOT/scripts/build-program.sh" bench
stage "the built program once: a drawing opened, the CAM cycle run, the program ended"
if bash "$ROOT/tests/app/xvfb_cam_run.sh" "$ROOT/build/vantrel" "$ROOT/data" \
        "$ROOT/build/smoke" > "$LOGS/smoke.log" 2>&1; then
    tail -n 2 "$LOGS/smoke.log"
else
    cat "$LOGS/smoke.log"
    echo "The program built by run.sh did not open a drawing and run the CAM cycle" >&2
    exit 1
fi

# Every skip names what it missed; CI must miss nothing.
skipped=$(sed -n '/tests did not run:/,/^$/p' "$LOGS/ctest.log" | grep -E '^[[:space:]]+[0-9]+ - ' || true)
if [ -n "$skipped" ]; then
    echo "== skipped tests:"
    echo "$skipped"
    if [ -n "${CI:-}" ]; then
        echo "In CI no test may be skipped: setup.sh installs what each needs." >&2
        exit 1
    fi
fi
stage "all tests passed"
