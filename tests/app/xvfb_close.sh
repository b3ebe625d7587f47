#!/bin/bash
# The real program under a virtual X server: a line drawn into the new drawing marks its
# caption with '*'; Close (Ctrl+W) asks, and No keeps the drawing; Quit (Ctrl+Q) asks, and No
# keeps the program running, and so does Return, their default answer; Yes (chosen with
# Shift+Tab and Space) to Close closes the drawing, and Yes to Quit ends the
# program normally, its settings written. The questions are kept as close.png and quit.png.
# Arguments: the program file, the shipped data folder, a work folder.
set -u
program=$1
data=$2
work=$3
. "$(dirname "$0")/xvfbsupport.sh"
enter_xvfb "$@"
start_program
place_window
caption() { xdotool getwindowname "$window"; }
# A line of two clicks through the line panel; right clicks drop the chain and go back.
draw_line() {
    press 34 2
    press 2 2
    view_click 200 200
    view_click 400 300
    view_click 400 300 3
    view_click 400 300 3
    view_click 400 300 3
    sleep 0.5
}
# Sends the key to the main window and waits for the question; its screen goes to $2.
ask() {
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers "$1"
    wait_dialog '^Quorrel$' 10 || { import -window root "$work"/failed.png; fail "no question after $1"; }
    import -window root "$work/$2"
}
alive() { kill -0 "$pid" 2>/dev/null; }

[[ "$(caption)" != *'*' ]] || fail "a new drawing is marked as changed: $(caption)"
draw_line
first=$(caption)
echo "caption after drawing: $first"
[[ "$first" == 'Vantrel - '*'*' ]] || fail "the caption does not show the change: $first"

ask ctrl+w close.png
xdotool key Escape
sleep 1
[ "$(caption)" = "$first" ] || fail "No to Close did not keep the drawing: $(caption)"

ask ctrl+q quit.png
xdotool key Escape
sleep 2
alive || fail "No to Quit ended the program"
[ "$(caption)" = "$first" ] || fail "No to Quit did not keep the drawing: $(caption)"

# Return gives the default answer, which keeps the drawing.
ask ctrl+w return-close.png
xdotool key Return
sleep 1
[ "$(caption)" = "$first" ] || fail "Return to Close did not keep the drawing: $(caption)"

# Yes has to be chosen: the focus moves from No to Yes, Space presses it.
ask ctrl+w yes-close.png
xdotool key shift+Tab space
sleep 1
[ "$(caption)" = "Vantrel" ] || fail "Yes to Close did not close the drawing: $(caption)"

# A new drawing, changed again; Yes to Quit ends the program.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+n
sleep 1
draw_line
[[ "$(caption)" == *'*' ]] || fail "the second drawing is not marked as changed: $(caption)"
rm -f "$work"/quorrl.ini
ask ctrl+q return-quit.png
xdotool key Return
sleep 2
alive || fail "Return to Quit ended the program"
ask ctrl+q yes-quit.png
xdotool key shift+Tab space
for try in 1 2 3 4 5 6 7 8 9 10; do
    alive || break
    sleep 0.5
done
alive && fail "Yes to Quit did not end the program"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -s "$work"/quorrl.ini ] || fail "the settings were not written"
echo "ok"
exit 0
