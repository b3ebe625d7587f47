#!/bin/bash
# The real program under a virtual X server: two lines drawn by clicks through the line
# panel, the second started with end-point snap (the letter E) near the first one's end, are
# saved as DXF, and the file holds two lines, the second starting exactly where the first
# ends; then a text typed into the text dialog is placed by a click and drawn.
# Arguments: the program file, the shipped data folder, a work folder.
set -u
program=$1
data=$2
work=$3
. "$(dirname "$0")/xvfbsupport.sh"
enter_xvfb "$@"
/usr/bin/python3 -c 'import ezdxf' 2>/dev/null || skip "python3-ezdxf is not installed"
start_program
place_window
window_layout

# Main panel: lines; line panel: two points.
press 34 2
press 2 2
view_click 200 200
view_click 400 300
# Drop the chain, then start the second line near the first one's end with end-point snap.
view_click 400 300 3
xdotool key e
sleep 0.3
view_click 407 305
xdotool key f
sleep 0.3
view_click 500 150
view_click 500 150 3
view_click 500 150 3

# Save as DXF.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+s
wait_dialog '^Save' 10 || fail "the save dialog did not appear"
drawing="$work/lines.dxf"
written() { [ -s "$drawing" ]; }
type_file_name "$drawing" written || fail "the drawing was not saved"
sleep 1
/usr/bin/python3 - "$drawing" <<'PY' || fail "the saved lines do not join"
import sys, ezdxf
lines = list(ezdxf.readfile(sys.argv[1]).modelspace().query("LINE"))
print("lines:", [(tuple(l.dxf.start)[:2], tuple(l.dxf.end)[:2]) for l in lines])
assert len(lines) == 2, len(lines)
assert tuple(lines[1].dxf.start) == tuple(lines[0].dxf.end)
assert tuple(lines[1].dxf.end) != tuple(lines[0].dxf.end)
PY

# A text: zoomed in (the key +) so that its letters are large, the main panel's text button
# opens the text dialog, and the text typed there is placed by a click into the view.
xdotool windowfocus --sync "$window"
for zoom in 1 2 3 4 5; do
    xdotool key --clearmodifiers plus
    sleep 0.3
done
view_click 600 350 3
sleep 1
import -window root "$work"/before.png
# The text stands right of and above the click.
region="320x160+$((view_x + 580))+$((bar_top + 200))"
before=$(nonwhite "$work"/before.png "$region")
press 2 66
wait_dialog '^Quorrel$' 10 || fail "the text dialog did not appear"
xdotool type --delay 30 "VANTREL"
xdotool key --clearmodifiers alt+Return
sleep 1
view_click 600 350
xdotool mousemove --sync $((X + 400)) $((Y + 10))
sleep 1
import -window root "$work"/text.png
after=$(nonwhite "$work"/text.png "$region")
echo "non-white pixels where the text goes: before $before, after $after"
[ "$after" -gt $((before + 100)) ] || fail "the text was not drawn"
exit 0
