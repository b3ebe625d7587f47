#!/bin/bash
# The real program under a virtual X server: a DXF drawing is opened through the open dialog
# (Ctrl+O, the path typed into the dialog's name field) and a screenshot of the screen must
# show its elements in the document area, which was white before.
# Arguments: the program file, the shipped data folder, a work folder.
set -u
program=$1
data=$2
work=$3
. "$(dirname "$0")/xvfbsupport.sh"
enter_xvfb "$@"
find_test_drawing
start_program

# The document area: right of the left tool bar, below the tool bar, above the status panel;
# a margin keeps the frames out.
area="$((WIDTH - 66 - 200))x$((HEIGHT - 51 - 120 - 100))+$((X + 66 + 100))+$((Y + 51 + 60))"
import -window root "$work"/before.png
open_drawing
import -window root "$work"/after.png

before=$(nonwhite "$work"/before.png "$area")
after=$(nonwhite "$work"/after.png "$area")
echo "non-white pixels in the document area: before $before, after $after"
[ "$after" -gt $((before + 200)) ] || fail "the drawing's elements are not on the screen"
echo "opened $drawing"
exit 0
