#!/bin/bash
# The real program under a virtual X server simulates a tool path from its simulation panel
# after an automatic CAM run (replay_output).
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

replay_output
exit 0
