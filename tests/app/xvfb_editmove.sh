#!/bin/bash
# The real program under a virtual X server: a DXF square is opened, every element tagged
# through the tag panel, moved with one copy from one corner to the next (end-point snap,
# the number of copies typed into the dialog), the move undone and redone, and the drawing
# saved: the file holds the square and its copy one side further on.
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
drawing="$work/square.dxf"
/usr/bin/python3 - "$drawing" <<'PY'
import sys, ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for a, b in [((0, 0), (100, 0)), ((100, 0), (100, 100)), ((100, 100), (0, 100)), ((0, 100), (0, 0))]:
    msp.add_line(a, b)
doc.saveas(sys.argv[1])
PY
open_drawing
window_layout
# The fitted square: 40 pixels kept free around the drawing, which runs from 0 to 100.
view_w=$((WIDTH - 66))
zoom_px=$(( (view_w - 80) < (area - 80) ? (view_w - 80) : (area - 80) ))
half=$((zoom_px / 2))
cx=$((X + 66 + view_w / 2))
cy=$((bar_top + area / 2))

# Tag panel, tag all, back to the main panel, edit panel, move: the second tag panel asks
# for the tagging to be confirmed.
press 2 98
press 34 2
xdotool mousemove --sync $((X + 40)) $((bar_top + 500)) click 3
sleep 0.4
press 34 98
press 2 2
press 2 194
# End-point snap; base the lower left corner, target the lower right one, each clicked a few
# pixels off.
xdotool windowfocus --sync "$window"
xdotool key e
sleep 0.3
screen_click $((cx - half + 4)) $((cy + half - 3))
screen_click $((cx + half - 3)) $((cy + half + 4))
# The copies dialog takes the keys once it is the active window.
answer_copies 1
# Undo and redo (U and Shift+U), then save under the same name.
xdotool windowfocus --sync "$window"
xdotool key u
sleep 0.5
xdotool key shift+u
sleep 0.5
xdotool key --clearmodifiers ctrl+s
wait_dialog '^Save' 10 || fail "the save dialog did not appear"
saved="$work/moved.dxf"
written() { [ -s "$saved" ]; }
type_file_name "$saved" written || fail "the drawing was not saved"
sleep 1
/usr/bin/python3 - "$saved" <<'PY' || fail "the saved drawing is not the square and its copy"
import sys, ezdxf
lines = sorted((tuple(l.dxf.start)[:2], tuple(l.dxf.end)[:2])
               for l in ezdxf.readfile(sys.argv[1]).modelspace().query("LINE"))
print("lines:", lines)
square = [((0, 0), (100, 0)), ((100, 0), (100, 100)), ((100, 100), (0, 100)), ((0, 100), (0, 0))]
moved = [((a[0] + 100, a[1]), (b[0] + 100, b[1])) for a, b in square]
assert lines == sorted(square + moved), lines
PY
exit 0
