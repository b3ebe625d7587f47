#!/bin/sh
# Builds the program as users run it: g++, RelWithDebInfo, through the compiler cache, into
# build/ (a complete program folder). Extra targets may follow (test.sh adds the benchmarks).
# Sourced setup is the caller's; this only configures and builds.
#   scripts/build-program.sh [targets...]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
export CCACHE_DIR="${CCACHE_DIR:-$ROOT/.ccache}"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# The benchmarks are configured (they are outside "all") so that the build folder of the
# program has the "bench" target too.
CC=gcc CXX=g++ cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTREL_TESTS=OFF -DVANTREL_BENCH=ON
cmake --build build -j "$(nproc)" --target vantrel "$@"
if [ ! -x ./build/vantrel ]; then
    echo "The program was not built; see the build output above." >&2
    exit 1
fi
