#!/bin/bash
# The real program under a virtual X server: a DXF with two layers is opened, one layer is
# hidden from the layer panel (shown with the simulation strip's layer toggle, the layer's
# row double-clicked), its pixels vanish from the view, an automatic CAM run writes no move
# on it, and the simulation panel replays the tool path piece by piece.
# Arguments: the program file, the shipped data folder, a work folder.
set -u
program=$1
data=$2
work=$3
. "$(dirname "$0")/xvfbsupport.sh"
enter_xvfb "$@"
/usr/bin/python3 -c 'import ezdxf' 2>/dev/null || skip "python3-ezdxf is not installed"
# A slow, fixed delay scale: the tool path of this drawing has only a few elements.
settings=$'[Simulation]\nDelayFactor=40000'
start_program
# A square of 100 mm on layer "keep" and a circle far to its left on layer "drop" (the layer
# panel takes the view's right edge).
drawing="$work/twolayers.dxf"
/usr/bin/python3 - "$drawing" <<'PY'
import sys, ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for name in ("keep", "drop"):
    doc.layers.add(name)
for a, b in [((0, 0), (100, 0)), ((100, 0), (100, 100)), ((100, 100), (0, 100)), ((0, 100), (0, 0))]:
    msp.add_line(a, b, dxfattribs={"layer": "keep"})
msp.add_circle((-150, 50), 40, dxfattribs={"layer": "drop"})
doc.saveas(sys.argv[1])
PY
open_drawing
window_layout
# The view left of where the layer panel comes.
view="$((WIDTH - 66 - 120))x$((area - 20))+$((X + 66 + 10))+$((Y + 51 + 10))"

# The layer toggle, the strip's eighth member at x 168, shows the layer panels.
xdotool mousemove --sync $((X + 66 + 168 + 11)) $((strip + 2 + 11)) click 1
sleep 1
import -window root "$work"/both.png
both=$(nonwhite "$work"/both.png "$view")
# The layer list fills the panel's left 75 of 100 pixels at the document view's right edge.
# A click gives it the keys. The rows are in name order and "keep" is the last: End and Up
# make "drop" current, Return hides it.
xdotool mousemove --sync $((X + WIDTH - 100 + 30)) $((Y + 51 + 10)) click 1
sleep 0.3
xdotool key End
xdotool key Up
xdotool key Return
sleep 1
import -window root "$work"/hidden.png
hidden=$(nonwhite "$work"/hidden.png "$view")
echo "non-white pixels of the view: both layers $both, one hidden $hidden"
[ "$hidden" -lt $((both - 200)) ] || fail "the hidden layer's pixels did not vanish"

# Back to a view without the panel, then the CAM run: no move reaches the circle (x < -50).
xdotool mousemove --sync $((X + 66 + 168 + 11)) $((strip + 2 + 11)) click 1
sleep 0.5
run_auto_cam "$work/part.ngc"
grep -q 'G1 ' "$program_file" || fail "the NC program holds no cutting move"
far=$(grep -o 'X-\?[0-9.]*' "$program_file" | tr -d X | awk '$1 < -50' | head -n 1)
[ -z "$far" ] || fail "the NC program moves to the hidden layer (X$far)"
# The run warns that it left the hidden layer out, in a box of its own: read, then closed.
wait_dialog '^Vantrel$' 10 || fail "no warning named the hidden layer left out"
xdotool key Return
sleep 0.5
replay_output
exit 0
