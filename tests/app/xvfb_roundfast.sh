#!/bin/bash
# The real program under a virtual X server: a rectangle whose lower left corner is rounded
# R30 is opened, and Edit > Round a corner (radius 10, keeping the elements) is driven with
# quick picks, each "move the pointer once, 0.25 s, click": bottom line, right line, the
# corner, then right line, top line, the corner. Each click takes what lies where it is: the
# saved drawing holds the two new fillets in those corners, and the screen shows the kept
# corner pieces without a redraw.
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
drawing="$work/rounded.dxf"
/usr/bin/python3 - "$drawing" <<'PY'
import sys, ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for a, b in [((30, 0), (300, 0)), ((300, 0), (300, 200)), ((300, 200), (0, 200)), ((0, 200), (0, 30))]:
    msp.add_line(a, b)
msp.add_arc((30, 30), 30, 180, 270)
doc.saveas(sys.argv[1])
PY
open_drawing
window_layout
# The fitted drawing, 0 to 300 by 0 to 200 with the origin: 40 pixels kept free around it in
# the limiting direction.
view_w=$((WIDTH - 66))
zoom=$(/usr/bin/python3 -c "print(min(($view_w - 80) / 300, ($area - 80) / 200))")
cx=$((X + 66 + view_w / 2))
cy=$((bar_top + area / 2))
# Screen pixel of a drawing point, the pixel the view draws it on.
px() { /usr/bin/python3 -c "print(int($cx + ($1 - 150) * $zoom))"; }
py() { /usr/bin/python3 -c "print(int($cy - ($1 - 100) * $zoom))"; }
quick_click() {
    xdotool mousemove "$(px "$1")" "$(py "$2")"
    sleep 0.25
    xdotool click 1
}

# The edit panel, Round.
press 34 98
press 2 162
quick_click 150 0
quick_click 300 100
quick_click 297 3
quick_click 300 100
quick_click 150 200
quick_click 297 197
sleep 1
import -window root "$work"/rounded.png
# The kept corner pieces stand on the screen: the pixels of the bottom line between the
# fillet's tangent point and the corner.
piece="$(( $(px 300) - $(px 296) ))x3+$(px 296)+$(( $(py 0) - 1 ))"
[ "$(nonwhite "$work"/rounded.png "$piece")" -gt 2 ] \
    || fail "the kept corner piece is not shown (screen in $work/rounded.png)"
xdotool mousemove --sync $((X + 40)) $((bar_top + 500)) click 3
sleep 0.4
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+s
wait_dialog '^Save' 10 || fail "the save dialog did not appear"
saved="$work/saved.dxf"
written() { [ -s "$saved" ]; }
type_file_name "$saved" written || fail "the drawing was not saved"
sleep 1
/usr/bin/python3 - "$saved" <<'PY' || fail "the saved drawing does not hold the two fillets"
import sys, ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
arcs = sorted((round(a.dxf.center.x, 3), round(a.dxf.center.y, 3), round(a.dxf.radius, 3))
              for a in msp.query("ARC"))
lines = msp.query("LINE")
print("arcs:", arcs, "lines:", len(lines))
assert arcs == [(30, 30, 30), (290, 10, 10), (290, 190, 10)], arcs
assert len(lines) == 4
PY
exit 0
