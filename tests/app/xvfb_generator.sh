#!/bin/bash
# The real program under a virtual X server: Options > Machine generators opens the chooser,
# which derives a new generator from the shipped ISO one; the editor opens on it, its feed's
# standard value is changed on the parameter page and saved; an automatic CAM run through the
# new generator then writes the new feed.
# Arguments: the program file, the shipped data folder, a work folder.
set -u
program=$1
data=$2
work=$3
. "$(dirname "$0")/xvfbsupport.sh"
enter_xvfb "$@"
find_test_drawing
# The CAM dialog starts with the generator of the settings: the one derived here.
settings=$'[CAM]\nMachineGenerator=fastmill'
start_program
xdotool windowsize --sync "$window" 1280 800
xdotool windowmove --sync "$window" 0 0
sleep 1

# Waits for a visible window named $1 other than $2 and focuses it ($dialog).
wait_other_window() {
    for try in $(seq 1 50); do
        for dialog in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
            [ "$dialog" != "$2" ] || continue
            xdotool windowfocus --sync "$dialog"
            sleep 0.5
            return 0
        done
        sleep 0.2
    done
    return 1
}

# Clicks the window $1 at ($2, $3) of its own.
click_in() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --sync $((X + $2)) $((Y + $3))
    sleep 0.2
    xdotool click 1
    sleep 0.5
}

# Options > Machine generators through the mnemonics; menus take keys once the intro is gone.
chooser=
for try in 1 2 3 4 5; do
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers alt+o
    sleep 0.5
    xdotool key Return
    wait_dialog '^Quorrel$' 5 && { chooser=$dialog; break; }
done
[ -n "$chooser" ] || fail "the generator chooser did not appear"
import -window root "$work"/chooser.png

# Derive: the middle button of the row below the list, then the new name.
click_in "$chooser" 180 70
wait_other_window '^Quorrel$' "$chooser" || fail "the name of the derived generator was not asked"
xdotool type --delay 20 fastmill
xdotool key Return
sleep 1
[ -f "$work/machines/fastmill.vmg" ] || fail "the derived generator was not written"
cmp -s "$work/machines/fastmill.vmg" "$work/machines/iso.vmg" || fail "the derived generator is no copy"

# OK of the chooser (Return) opens the editor on the derived generator.
xdotool windowfocus --sync "$chooser"
xdotool key Return
wait_dialog "^Machine generator 'fastmill'" 10 || fail "the generator editor did not appear"
editor=$dialog
import -window root "$work"/editor-options.png
