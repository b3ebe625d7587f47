#!/bin/sh
# Sets up a Debian 12 machine, builds the program (not the tests) and starts it from its
# build folder.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
VANTREL_SETUP=run
. "$ROOT/scripts/setup.sh"
export CCACHE_DIR="${CCACHE_DIR:-$ROOT/.ccache}"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=OFF \
    -DVANTREL_BENCH=OFF
cmake --build build -j "$(nproc)" --target vantrel
if [ ! -x ./build/vantrel ]; then
    echo "The program was not built; see the build output above." >&2
    exit 1
fi
# The build folder is a complete program folder; the program finds it from its own path.
cd build
exec ./vantrel "$@"
