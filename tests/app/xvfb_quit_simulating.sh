#!/bin/bash
# The real program under a virtual X server ends within 5 seconds of SIGTERM while a slow
# simulation runs, with its settings written: an NC program of 10,000 drill holes with a
# square milled after them is opened, the simulation panel's slider pulled to its slow end and
# the run started (the canvas turns white and the square stays away while the holes come
# back one by one); then the program is asked to terminate.
# Arguments: the program file, the shipped data folder, a work folder.
set -u
program=$1
data=$2
work=$3
. "$(dirname "$0")/xvfbsupport.sh"
enter_xvfb "$@"
# A fixed delay scale instead of the one measured at the first start, so that the slow end of
# the slider takes a while per element on any machine.
settings=$'[Simulation]\nDelayFactor=3000'
start_program

drawing="$work/holes.nc"
{
    echo "G0 X0 Y0 Z5"
    echo "G81 X1 Y1 Z-3 R1"
    for ((i = 0; i < 100; i++)); do
        for ((j = 0; j < 100; j++)); do
            ((i == 0 && j == 0)) || echo "X$((1 + 2 * j)) Y$((1 + 2 * i))"
        done
    done
    echo "G80"
    echo "G0 X0 Y0"
    echo "G1 Z-1"
    printf 'G1 X200\nG1 Y200\nG1 X0\nG1 Y0\n'
} >"$drawing"
open_drawing

window_layout
view="$((WIDTH - 66 - 40))x$((area - 40))+$((X + 66 + 20))+$((Y + 51 + 20))"
import -window root "$work"/before.png
# The slider's handle sits at its right end; Home pulls it to the slow end. The start button
# is the strip's first.
xdotool mousemove --sync $((X + WIDTH - 16)) $((strip + 12)) click 1
sleep 0.3
xdotool key Home
sleep 0.3
xdotool mousemove --sync $((X + 66 + 2 + 11)) $((strip + 2 + 11)) click 1
sleep 3
import -window root "$work"/running.png
before=$(nonwhite "$work"/before.png "$view")
running=$(nonwhite "$work"/running.png "$view")
echo "non-white pixels of the view: before $before, while running $running"
[ "$before" -gt 300 ] || fail "the program's square is not on the screen"
[ "$running" -lt $((before / 2)) ] || fail "the simulation did not run"

trap - EXIT
start=$(date +%s%N)
kill -TERM "$pid"
wait_until 5 '! kill -0 "$pid" 2>/dev/null' || {
    kill -KILL "$pid" 2>/dev/null
    fail "the program still ran 5 s after SIGTERM during the simulation"
}
wait "$pid"
status=$?
echo "ended $((($(date +%s%N) - start) / 1000000)) ms after SIGTERM, status $status"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
# The settings file started with the delay scale alone; the program wrote all of them.
grep -q '^ApplicationWindowWidth=' "$work"/quorrl.ini || fail "the settings were not written"
grep -q '^DelayFactor=3000' "$work"/quorrl.ini || fail "the settings lost the delay scale"
exit 0
