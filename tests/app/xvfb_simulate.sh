#!/bin/bash
# The real program under a virtual X server simulates a tool path from its simulation panel:
# after an automatic CAM run the output view is made active with a click, the speed slider
# is pulled to its slow end with the keyboard, and the panel's start button replays the path.
# Screenshots taken while it runs must show the path coming back piece by piece: the output's
# half grows from the white canvas to the whole path.
# Arguments: the program file, the shipped data folder, a work folder.
set -u
program=$1
data=$2
work=$3
. "$(dirname "$0")/xvfbsupport.sh"
enter_xvfb "$@"
find_test_drawing
# A fixed delay scale instead of the one measured at the first start (none without a settings
# file), so that the slow end of the slider takes a while per element on any machine.
settings=$'[Simulation]\nDelayFactor=3000'
start_program
open_drawing
run_auto_cam "$work/part.ngc"

# The layout of the main window: the document area above the simulation strip, the strip
# 26 pixels high above the status panel (the status bar's height plus 17, plus 1).
area=$((HEIGHT - 24 - 40 - 27 - 26))
strip=$((Y + 50 + area))
half=$(((WIDTH - 66) / 2))
right="$((half - 60))x$((area - 60))+$((X + 66 + half + 30))+$((Y + 51 + 30))"

# A click into the output view makes it the panel's drawing.
xdotool mousemove --sync $((X + 66 + half + half / 2)) $((Y + 51 + area / 2)) click 1
sleep 0.5
# The slider's handle sits at its right end; Home pulls it to the slowest speed.
xdotool mousemove --sync $((X + WIDTH - 16)) $((strip + 12)) click 1
sleep 0.3
xdotool key Home
sleep 0.3
import -window root "$work"/before.png
whole=$(nonwhite "$work"/before.png "$right")
# The start button, the strip's first.
xdotool mousemove --sync $((X + 66 + 2 + 11)) $((strip + 2 + 11)) click 1
counts=()
for shot in 1 2 3 4 5 6; do
    sleep 1
    import -window root "$work"/run$shot.png
    counts+=("$(nonwhite "$work"/run$shot.png "$right")")
done
echo "non-white pixels of the output: before $whole, while running ${counts[*]}"
[ "$whole" -gt 300 ] || fail "no tool path in the output before the simulation"
# The canvas starts white and the path comes back piece by piece: an early screenshot shows
# less than the whole path, and a later one more than the early one.
first=${counts[0]}
last=${counts[5]}
[ "$first" -lt "$whole" ] || fail "the simulation did not start from a white canvas"
[ "$last" -gt "$first" ] || fail "the path did not come back piece by piece"
exit 0
