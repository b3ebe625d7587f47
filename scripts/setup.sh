#!/bin/sh
# Installs the Debian packages that are missing (safe to run again). Sourced by run.sh and
# test.sh. VANTREL_SETUP=run installs what building and running the program need; anything
# else (test.sh) adds what the tests, the sanitizer and fuzz builds and the screen tests need.
set -e

# Building and running: compiler, CMake, Qt and a screen font.
VANTREL_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev ccache \
fonts-dejavu-core"
if [ "${VANTREL_SETUP:-test}" != run ]; then
    # Tests: GoogleTest, clang for the fuzzers (llvm-14 for the symbolizer that turns the
    # sanitizers' stacks into names: clang only recommends it), the sample files and tools
    # the tests compare against, and an X server with screenshot tools for the screen tests.
    VANTREL_PACKAGES="$VANTREL_PACKAGES libgtest-dev clang libclang-rt-14-dev llvm-14 \
hershey-fonts-data openscad-testing-data python3-ezdxf linuxcnc-uspace hp2xx xvfb xauth \
poppler-utils xdotool imagemagick x11-utils fonts-urw-base35"
fi

missing=""
for p in $VANTREL_PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages and not root; install them:$missing" >&2
        exit 1
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
