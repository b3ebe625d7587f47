#!/bin/sh
# Sets up a Debian 12 machine, builds once with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (the library instrumented for the fuzzers too), runs every test
# under CTest, one a process, and every test program whole, one process each; then fuzzes
# the readers with that build for a bounded time (VANTREL_FUZZ_SECONDS for all readers
# together, default 150; see fuzz/run.sh for how it is shared). Exits non-zero on any
# failure or sanitizer report.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
. "$ROOT/scripts/setup.sh"

JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$ROOT/.ccache}"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"

# One build serves every test and the fuzzers: compiling the project twice, a g++ build
# beside this one, took most of the time on a two-core machine. The program itself
# (scripts/run.sh) is the g++ build in build/.
echo "== build (clang, AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets)"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
# -O1 keeps the sanitized tests quick; line tables are enough for the reports' stacks.
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DVANTREL_SANITIZE=ON \
    -DVANTREL_FUZZ=ON -DVANTREL_TESTS=ON
cmake --build build-asan -j "$JOBS"
echo "== every test, one a process"
ctest --test-dir build-asan --output-on-failure -j "$JOBS"
echo "== the test programs run whole"
"$ROOT/scripts/run-test-binaries.sh" build-asan "$JOBS"

echo "== fuzzing"
"$ROOT/fuzz/run.sh" build-asan "${VANTREL_FUZZ_SECONDS:-150}"
echo "== all tests passed"
