#!/bin/bash
# The real program under a virtual X server: a DXF drawing is opened through the open dialog
# (Ctrl+O, the path typed into the dialog's name field) and a screenshot of the screen must
# show its elements in the document area, which was white before.
# Arguments: the program file, the shipped data folder, a work folder.
# Exit 77 (skipped) when a tool or the test drawings are missing.
set -u
program=$1
data=$2
work=$3

skip() { echo "SKIPPED: $*"; exit 77; }
for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ "${INSIDE_XVFB:-}" = 1 ] || {
    exec env INSIDE_XVFB=1 xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
}

drawing=$(dpkg -L openscad-testing-data 2>/dev/null | grep -i 'polygon-concave\.dxf$' | head -n 1)
[ -n "$drawing" ] || drawing=$(dpkg -L openscad-testing-data 2>/dev/null | grep -i '\.dxf$' | head -n 1)
[ -n "$drawing" ] && [ -f "$drawing" ] || skip "no DXF of openscad-testing-data"

# A program folder of its own: the program keeps its settings beside its file.
rm -rf "$work"
mkdir -p "$work"
cp -r "$data"/. "$work"/
cp "$program" "$work"/vantrel

# A real X window, whatever platform the caller chose for the other tests.
QT_QPA_PLATFORM=xcb "$work"/vantrel >"$work"/program.log 2>&1 &
pid=$!
cleanup() { kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
trap cleanup EXIT

fail() { echo "FAILED: $*"; cat "$work"/program.log; exit 1; }

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vantrel' | head -n 1)
[ -n "$window" ] || fail "the main window did not appear"
# The intro closes after a moment and enables the menus again.
sleep 3
eval "$(xdotool getwindowgeometry --shell "$window")"
# The document area: right of the left tool bar, below the tool bar, above the status panel;
# a margin keeps the frames out.
area="$((WIDTH - 66 - 200))x$((HEIGHT - 51 - 120 - 100))+$((X + 66 + 100))+$((Y + 51 + 60))"
nonwhite() {
    convert "$1" -crop "$area" +repage -colorspace Gray -threshold 90% -negate \
        -format '%[fx:round(mean*w*h)]' info:
}

import -window root "$work"/before.png
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+o
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Open' | head -n 1)
[ -n "$dialog" ] || fail "the open dialog did not appear"
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 5 "$drawing"
xdotool key Return
# The dialog goes and the drawing's name is in the caption.
timeout 10 xdotool search --sync --onlyvisible --name "Vantrel - $drawing" >/dev/null \
    || fail "the drawing did not open"
sleep 1
import -window root "$work"/after.png

before=$(nonwhite "$work"/before.png)
after=$(nonwhite "$work"/after.png)
echo "non-white pixels in the document area: before $before, after $after"
[ "$after" -gt $((before + 200)) ] || fail "the drawing's elements are not on the screen"
echo "opened $drawing"
exit 0
