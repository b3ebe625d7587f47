#!/bin/bash
# The real program under a virtual X server: a click on the main panel's line button shows
# the line panel in the left tool bar, a right click brings the main panel back, and the
# snap letter E switches the end-point toggle on, seen when a line command shows the snap
# panel.
# Arguments: the program file, the shipped data folder, a work folder.
set -u
program=$1
data=$2
work=$3
. "$(dirname "$0")/xvfbsupport.sh"
enter_xvfb "$@"
start_program
# The left tool bar starts below the menu bar and the top tool bars.
bar_top=$((Y + 50))

# The spread of grey levels in the 30 x 30 cell of the panels' grid at column x, row y
# (pixels of the tool bar): 0 for the empty tool bar, more where a button with its picture is.
cell() {
    convert "$1" -crop "26x26+$((X + $2 + 2))+$((bar_top + $3 + 2))" +repage \
        -colorspace Gray -format '%[fx:round(standard_deviation*1000)]' info:
}
shot() {
    sleep 1
    import -window root "$work/$1.png"
}
# Clicks the button at column x, row y of the grid with the mouse button $3.
press() {
    xdotool mousemove --sync $((X + $1 + 15)) $((bar_top + $2 + 15)) click "$3"
}

shot main
# The main panel: a button at the first column of row 3 (the tag panel's), none at the
# second column of row 2.
[ "$(cell "$work"/main.png 2 98)" -gt 20 ] || fail "the main panel's tag button is not shown"
[ "$(cell "$work"/main.png 34 66)" -lt 5 ] || fail "the main panel shows a button at (34, 66)"

press 34 2 1
shot line
# The line panel's six buttons fill three rows; the main panel's lower buttons are gone.
for place in "2 2" "34 2" "2 34" "34 34" "2 66" "34 66"; do
    [ "$(cell "$work"/line.png $place)" -gt 20 ] || fail "no line-panel button at ($place)"
done
[ "$(cell "$work"/line.png 2 98)" -lt 5 ] || fail "the main panel's tag button is still shown"
convert "$work"/main.png "$work"/line.png -crop "62x290+$((X + 2))+$((bar_top + 2))" +repage \
    -compose difference -composite -format '%[fx:mean>0.01]' info: | grep -q 1 \
    || fail "the left tool bar's pixels did not change"

# A right click on a button steps back exactly one panel.
press 2 2 3
shot back
[ "$(cell "$work"/back.png 2 98)" -gt 20 ] || fail "the main panel did not come back"
[ "$(cell "$work"/back.png 34 66)" -lt 5 ] || fail "the line panel's buttons are still shown"

# E from the main panel, then a line command: the snap panel shows the end-point toggle on.
xdotool windowfocus --sync "$window"
xdotool key e
press 34 2 1
press 2 2 1
# The pointer leaves the panel: a button under it has a pressed look of its own.
xdotool mousemove --sync $((X + 400)) $((Y + 10))
shot snapend
xdotool key f
shot snapfree
# The toggles: free at (2, 2), end points at (2, 34). A switched-on button has a filled face.
mean() {
    convert "$1" -crop "22x22+$((X + $2 + 4))+$((bar_top + $3 + 4))" +repage \
        -colorspace Gray -format '%[fx:round(mean*1000)]' info:
}
end_on=$(mean "$work"/snapend.png 2 34)
end_off=$(mean "$work"/snapfree.png 2 34)
free_off=$(mean "$work"/snapend.png 2 2)
free_on=$(mean "$work"/snapfree.png 2 2)
echo "grey means: end points on $end_on, off $end_off; free on $free_on, off $free_off"
[ "$end_on" != "$end_off" ] || fail "the end-point toggle did not change with E and F"
[ "$free_on" != "$free_off" ] || fail "the free toggle did not change with E and F"
# Both toggles look alike when on, and alike when off: their faces differ the same way.
[ $(( (end_on - end_off) * (free_on - free_off) )) -gt 0 ] \
    || fail "E did not switch the end-point toggle on"
exit 0
