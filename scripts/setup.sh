#!/bin/sh
# Installs the Debian packages that building, running and testing need (only the missing
# ones). Sourced by run.sh and test.sh; safe to run again.
set -e

VANTREL_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libgtest-dev \
ccache clang libclang-rt-14-dev hershey-fonts-data openscad-testing-data python3-ezdxf \
linuxcnc-uspace hp2xx xvfb xauth poppler-utils xdotool imagemagick x11-utils \
fonts-dejavu-core fonts-urw-base35"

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
