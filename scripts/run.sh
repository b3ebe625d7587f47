#!/bin/sh
# Sets up a Debian 12 machine, builds the program (not the tests) and starts it from its
# build folder. It needs an X display; later starts need no rebuild: build/vantrel.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
VANTREL_SETUP=run
. "$ROOT/scripts/setup.sh"
"$ROOT/scripts/build-program.sh"
# The build folder is a complete program folder; the program finds it from its own path.
cd build
exec ./vantrel "$@"
