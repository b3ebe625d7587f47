#!/bin/sh
# Sets up a Debian 12 machine, builds the program and starts it from its build folder.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
. "$ROOT/scripts/setup.sh"
export CCACHE_DIR="${CCACHE_DIR:-$ROOT/.ccache}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
exec ./build/vantrel "$@"
