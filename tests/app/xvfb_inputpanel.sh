#!/bin/bash
# The real program under a virtual X server: the input panel holds the fields of the command
# running in the shown drawing. Round begun in the first drawing with a radius typed; a new
# drawing shows no panel; a parallel there shows its own row; Window > the first drawing
# brings the round's panel back as it was left; simulation mode hides it over the NC view and
# construction mode shows it again.
# Arguments: the program file, the shipped data folder, a work folder.
set -u
program=$1
data=$2
work=$3
. "$(dirname "$0")/xvfbsupport.sh"
enter_xvfb "$@"
start_program
place_window
# The panel lies beside the left tool bar, below the top tool bars; its first row, and the
# whole panel of the round command.
row="110x16+$((X + 70))+$((Y + 54))"
whole="118x60+$((X + 68))+$((Y + 51))"
shot() {
    sleep 1
    import -window root "$work/$1.png"
}
# Grey level (0 black to 1000 white) of the panel's first row: the drawing is white with grid
# dots, the panel grey with a label and a field.
grey() {
    convert "$work/$1.png" -crop "$row" +repage -colorspace Gray \
        -format '%[fx:round(mean*1000)]' info:
}
panel_shown() { [ "$(grey "$1")" -lt 900 ]; }
panel_gone() { [ "$(grey "$1")" -gt 950 ]; }
# Mean difference of two shots over the round's panel, in thousandths (a caret may blink).
difference() {
    convert "$work/$1.png" "$work/$2.png" -crop "$whole" +repage -compose difference \
        -composite -format '%[fx:round(mean*1000)]' info:
}
# Types $1 into the panel's first row.
type_row() {
    xdotool mousemove --sync $((X + 68 + 80)) $((Y + 51 + 10)) click 1
    sleep 0.2
    xdotool key ctrl+a
    xdotool type "$1"
}

# Edit panel, Round.
press 34 98
press 2 162
type_row 7.5
shot round
panel_shown round || fail "Round shows no input panel"

xdotool key ctrl+n
shot new
panel_gone new || fail "the new drawing shows the first drawing's input panel"

# Back to the main panel, line panel, Parallel.
xdotool mousemove --sync $((X + 40)) $((bar_top + 500)) click 3
sleep 0.4
press 34 2
press 2 34
type_row 3
shot parallel
panel_shown parallel || fail "Parallel shows no input panel"
[ "$(difference round parallel)" -gt 20 ] || fail "Parallel shows the round's fields"

# Window > the first drawing: the first entry of the popup.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+w
sleep 0.5
xdotool key Return
shot back
panel_shown back || fail "the first drawing's input panel did not come back"
[ "$(difference round back)" -lt 5 ] || fail "the round's panel came back changed"

xdotool key ctrl+3
shot simulation
panel_gone simulation || fail "the input panel stays over the NC view in simulation mode"
xdotool key ctrl+1
shot construction
[ "$(difference round construction)" -lt 5 ] \
    || fail "the round's panel did not come back in construction mode"
end_program
exit 0
