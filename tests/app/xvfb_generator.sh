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

# The parameter page through its mnemonic; from the tab bar Tab leads into the parameter list,
# where typing picks the feed, and on to the standard value (the eighth field after it).
xdotool key --clearmodifiers alt+p
sleep 0.5
xdotool key Tab
sleep 0.3
xdotool type --delay 100 '$f'
sleep 0.5
for i in 1 2 3 4 5 6 7 8; do xdotool key Tab; sleep 0.1; done
xdotool key ctrl+a
xdotool type --delay 20 1234
sleep 0.5
import -window root "$work"/editor-parameter.png

# OK saves the generator and ends the editor.
xdotool key Return
sleep 1
xdotool search --onlyvisible --name "^Machine generator" >/dev/null 2>&1 && fail "the editor is still open"
grep -q '^Parameter free \$f Feed_mm/min 1234 300 600 1200$' "$work/machines/fastmill.vmg" \
    || fail "the new feed was not saved: $(grep 'Parameter free \$f' "$work/machines/fastmill.vmg")"
cmp -s "$work/machines/iso.vmg" "$data/machines/iso.vmg" || fail "the shipped generator changed"

# An automatic CAM run through the new generator writes the new feed.
open_drawing
run_auto_cam "$work/part.ngc"
import -window root "$work"/camrun.png
grep -q 'F1234' "$program_file" || fail "the NC program does not feed at 1234"
grep -q 'F600' "$program_file" && fail "the NC program still feeds at the old 600"
# The interpreter reads the program; every cutting move is fed at 1234 (plunges at 200) and
# none above the work.
if command -v rs274 >/dev/null; then
    rs274 -g "$program_file" </dev/null >"$work"/rs274.txt 2>&1 || fail "rs274 refused the program: $(tail -3 "$work"/rs274.txt)"
    grep -o "SET_FEED_RATE([0-9.]*)" "$work"/rs274.txt | grep -v "(0.0000)" | sort -u >"$work"/feeds.txt
    [ "$(cat "$work"/feeds.txt | tr '\n' ' ')" = "SET_FEED_RATE(1234.0000) SET_FEED_RATE(200.0000) " ] \
        || fail "feed rates: $(cat "$work"/feeds.txt | tr '\n' ' ')"
    awk -F'[(,)]' '/STRAIGHT_FEED|ARC_FEED/ { z = /STRAIGHT/ ? $4 : $7; if (z + 0 > 0) { print; bad = 1 } } END { exit bad }' \
        "$work"/rs274.txt || fail "a move is fed above the work"
fi
echo "the derived generator wrote $(grep -c F1234 "$program_file") blocks with F1234"
exit 0
