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
# Ctrl+O until the dialog shows: the menus take keys only once the intro has gone, which a
# slow (sanitizer) build may take longer for.
dialog=
for try in 1 2 3 4 5 6; do
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers ctrl+o
    dialog=$(timeout 5 xdotool search --sync --onlyvisible --name '^Open' | head -n 1)
    [ -n "$dialog" ] && break
done
[ -n "$dialog" ] || fail "the open dialog did not appear"
xdotool windowfocus --sync "$dialog"
# The dialog reads its folder before it takes keys.
sleep 2
xdotool type --delay 20 "$drawing"
sleep 0.5
xdotool key Return
# A completion list that popped up over the name field takes the first Return.
for try in 1 2 3; do
    timeout 5 xdotool search --sync --onlyvisible --name "Vantrel - $drawing" >/dev/null && break
    xdotool key Return
done
# The dialog goes and the drawing's name is in the caption.
if ! timeout 30 xdotool search --sync --onlyvisible --name "Vantrel - $drawing" >/dev/null; then
    import -window root "$work"/failed.png
    fail "the drawing did not open (screen in $work/failed.png)"
fi
sleep 1
import -window root "$work"/after.png

before=$(nonwhite "$work"/before.png)
after=$(nonwhite "$work"/after.png)
echo "non-white pixels in the document area: before $before, after $after"
[ "$after" -gt $((before + 200)) ] || fail "the drawing's elements are not on the screen"
echo "opened $drawing"
exit 0
