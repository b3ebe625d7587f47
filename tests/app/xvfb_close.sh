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
question_gone() { ! xdotool search --onlyvisible --name '^Quorrel$' >/dev/null 2>&1; }
# Answers the open question with Yes: the focus moves from No (the default) to Yes, and
# Space presses it.
answer_yes() {
    xdotool key shift+Tab space
}

[[ "$(caption)" != *'*' ]] || fail "a new drawing is marked as changed: $(caption)"
draw_line
first=$(caption)
echo "caption after drawing: $first"
[[ "$first" == 'Vantrel - '*'*' ]] || fail "the caption does not show the change: $first"

# No (Escape): the question goes, and only then is the caption looked at.
ask ctrl+w close.png
xdotool key Escape
wait_until 10 question_gone || fail "the question to Close stayed after No"
[ "$(caption)" = "$first" ] || fail "No to Close did not keep the drawing: $(caption)"

ask ctrl+q quit.png
xdotool key Escape
wait_until 10 question_gone || fail "the question to Quit stayed after No"
# A program that went on ending would be gone within a few seconds.
wait_until 3 '! alive' && fail "No to Quit ended the program"
[ "$(caption)" = "$first" ] || fail "No to Quit did not keep the drawing: $(caption)"

# Return gives the default answer, which keeps the drawing.
ask ctrl+w return-close.png
xdotool key Return
wait_until 10 question_gone || fail "the question to Close stayed after Return"
[ "$(caption)" = "$first" ] || fail "Return to Close did not keep the drawing: $(caption)"

# Yes has to be chosen: the focus moves from No to Yes, Space presses it.
ask ctrl+w yes-close.png
answer_yes
wait_until 10 '[ "$(caption)" = "Vantrel" ]' || fail "Yes to Close did not close the drawing: $(caption)"

# A new drawing, changed again; Yes to Quit ends the program.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+n
wait_until 10 '[ "$(caption)" != "Vantrel" ]' || fail "Ctrl+N made no new drawing"
draw_line
wait_until 10 '[[ "$(caption)" == *"*" ]]' || fail "the second drawing is not marked as changed: $(caption)"
rm -f "$work"/quorrl.ini
ask ctrl+q return-quit.png
xdotool key Return
wait_until 10 question_gone || fail "the question to Quit stayed after Return"
wait_until 3 '! alive' && fail "Return to Quit ended the program"
ask ctrl+q yes-quit.png
answer_yes
wait_until 20 '! alive' || fail "Yes to Quit did not end the program"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -s "$work"/quorrl.ini ] || fail "the settings were not written"
echo "ok"
exit 0
