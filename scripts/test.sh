#!/bin/sh
# Sets up a Debian 12 machine, builds, and runs every test twice: a normal build and a
# build with AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the readers for
# a bounded time (VANTREL_FUZZ_SECONDS for all readers together, default 150; see
# fuzz/run.sh for how it is shared). Exits non-zero on any failure or sanitizer report.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
. "$ROOT/scripts/setup.sh"

JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$ROOT/.ccache}"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=ON \
    -DVANTREL_BENCH=ON
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== sanitizer build"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON \
    -DVANTREL_TESTS=ON
cmake --build build-asan -j "$JOBS"
ctest --test-dir build-asan --output-on-failure -j "$JOBS"

if [ -f fuzz/CMakeLists.txt ]; then
    echo "== fuzzing"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVANTREL_FUZZ=ON -DVANTREL_TESTS=OFF
    cmake --build build-fuzz -j "$JOBS"
    "$ROOT/fuzz/run.sh" build-fuzz "${VANTREL_FUZZ_SECONDS:-150}"
fi
echo "== all tests passed"
