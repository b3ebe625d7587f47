#!/bin/bash
# The real program under a virtual X server: two drawings open, a move half done in each.
# The first drawing's square is tagged and its move given the lower left corner as the base
# point; the second drawing (a square far off) opened, tagged and its move given its upper
# right corner; Window > the first drawing, and its move finished on its lower right corner
# with one copy. The saved first drawing holds its square and the copy one side to the
# right: the move took its own base point, not the one clicked in the other drawing.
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
first="$work/first.dxf"
second="$work/second.dxf"
# Two squares of one size: the view fits each the same way on the screen.
/usr/bin/python3 - "$first" "$second" <<'PY'
import sys, ezdxf
for name, (x, y) in zip(sys.argv[1:], [(0, 0), (1000, 1000)]):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    corners = [(x, y), (x + 100, y), (x + 100, y + 100), (x, y + 100)]
    for k in range(4):
        msp.add_line(corners[k], corners[(k + 1) % 4])
    doc.saveas(name)
PY
window_layout
view_w=$((WIDTH - 66))
zoom_px=$(( (view_w - 80) < (area - 80) ? (view_w - 80) : (area - 80) ))
half=$((zoom_px / 2))
cx=$((X + 66 + view_w / 2))
cy=$((bar_top + area / 2))

# Tags every element of the shown drawing, starts Move (as the move screen test does) with
# the end-point snap, and clicks the base point ($1, $2).
begin_move() {
    press 2 98
    press 34 2
    xdotool mousemove --sync $((X + 40)) $((bar_top + 500)) click 3
    sleep 0.4
    press 34 98
    press 2 2
    press 2 194
    xdotool windowfocus --sync "$window"
    xdotool key e
    sleep 0.3
    screen_click "$1" "$2"
}

drawing=$first
open_drawing
begin_move $((cx - half + 4)) $((cy + half - 3))
drawing=$second
open_drawing
begin_move $((cx + half - 3)) $((cy - half + 4))
import -window root "$work"/second.png

# Window > the first drawing: the menu's rows are the empty drawing of the start, then the
# drawings in the order they were opened.
shown_first() { timeout 3 xdotool search --onlyvisible --name "Vantrel - $first" >/dev/null; }
for downs in 1 2 0; do
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers alt+w
    sleep 0.5
    for _ in $(seq 1 "$downs"); do
        xdotool key Down
        sleep 0.2
    done
    xdotool key Return
    sleep 1
    shown_first && break
done
shown_first || fail "Window did not show the first drawing again"

# The target: the first square's lower right corner.
screen_click $((cx + half - 3)) $((cy + half + 4))
answer_copies 1
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+s
wait_dialog '^Save' 10 || fail "the save dialog did not appear"
saved="$work/moved.dxf"
written() { [ -s "$saved" ]; }
type_file_name "$saved" written || fail "the first drawing was not saved"
sleep 1
/usr/bin/python3 - "$saved" <<'PY' || fail "the saved first drawing is not its square and the copy one side on"
import sys, ezdxf
lines = sorted((tuple(round(v, 3) for v in l.dxf.start)[:2], tuple(round(v, 3) for v in l.dxf.end)[:2])
               for l in ezdxf.readfile(sys.argv[1]).modelspace().query("LINE"))
print("lines:", lines)
square = [((0, 0), (100, 0)), ((100, 0), (100, 100)), ((100, 100), (0, 100)), ((0, 100), (0, 0))]
moved = [((a[0] + 100, a[1]), (b[0] + 100, b[1])) for a, b in square]
assert lines == sorted(square + moved), lines
PY
exit 0
