#!/bin/bash
# The real program under a virtual X server runs the automatic CAM cycle from its menu: a DXF
# drawing is opened, CAM > Auto CAM opens the CAM dialog (accepted with Return), the save
# dialog takes the NC file name, and the screen must then show the drawing and the tool path
# read back from the written program side by side. SIGTERM then ends the program normally.
# Arguments: the program file, the shipped data folder, a work folder.
set -u
program=$1
data=$2
work=$3
. "$(dirname "$0")/xvfbsupport.sh"
enter_xvfb "$@"
find_test_drawing
start_program

# The area of each half in comparison mode, and what the empty output shows there (its grid).
half=$(((WIDTH - 66) / 2))
left="$((half - 60))x$((HEIGHT - 51 - 120 - 100))+$((X + 66 + 30))+$((Y + 51 + 60))"
right="$((half - 60))x$((HEIGHT - 51 - 120 - 100))+$((X + 66 + half + 30))+$((Y + 51 + 60))"
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+2
sleep 1
import -window root "$work"/empty.png
empty=$(nonwhite "$work"/empty.png "$right")
open_drawing

run_auto_cam "$work/part.ngc"
import -window root "$work"/camrun.png

# Comparison mode: the drawing on the left half, the tool path on the right half, each well
# above the grid that the empty output showed.
drawn=$(nonwhite "$work"/camrun.png "$left")
path=$(nonwhite "$work"/camrun.png "$right")
echo "non-white pixels: empty output $empty, drawing $drawn, tool path $path"
grep -q 'G1 ' "$program_file" || fail "the NC program holds no cutting move"
[ "$drawn" -gt $((empty + 300)) ] && [ "$path" -gt $((empty + 300)) ] || fail "drawing and tool path are not both on the screen"
echo "wrote $program_file from $drawing"
end_program
exit 0
