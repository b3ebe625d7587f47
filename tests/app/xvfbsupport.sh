# Shared steps of the screen tests of the real program, sourced by bash scripts that set
# program, data and work (the program file, the shipped data folder, a work folder).
# Exit 77 (skipped) when a tool or the test drawings are missing.

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; cat "$work"/program.log 2>/dev/null; exit 1; }

# Re-runs the calling script inside a virtual X server with the given arguments; the screen
# is $xvfb_screen when the caller sets it.
enter_xvfb() {
    for tool in xvfb-run xdotool import convert; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    [ "${INSIDE_XVFB:-}" = 1 ] || {
        exec env INSIDE_XVFB=1 xvfb-run -a -n "${VANTREL_XVFB_NUMBER:-99}" -s "-screen 0 ${xvfb_screen:-1280x1024x24}" "$0" "$@"
    }
}

# A DXF of Debian's openscad-testing-data in $drawing.
find_test_drawing() {
    drawing=$(dpkg -L openscad-testing-data 2>/dev/null | grep -i 'polygon-concave\.dxf$' | head -n 1)
    [ -n "$drawing" ] || drawing=$(dpkg -L openscad-testing-data 2>/dev/null | grep -i '\.dxf$' | head -n 1)
    [ -n "$drawing" ] && [ -f "$drawing" ] || skip "no DXF of openscad-testing-data"
}

# Starts the program from a program folder of its own (it keeps its settings beside its
# file, $settings when given) and waits for its main window ($window) and for the intro to go.
start_program() {
    rm -rf "$work"
    mkdir -p "$work"
    cp -r "$data"/. "$work"/
    cp "$program" "$work"/vantrel
    # Settings the caller gives in $settings start the program instead of the defaults.
    [ -z "${settings:-}" ] || printf '%s\n' "$settings" >"$work"/quorrl.ini
    # A real X window, whatever platform the caller chose for the other tests.
    QT_QPA_PLATFORM=xcb "$work"/vantrel >"$work"/program.log 2>&1 &
    pid=$!
    trap 'kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vantrel' | head -n 1)
    [ -n "$window" ] || fail "the main window did not appear"
    # The intro closes after a moment and enables the menus again.
    sleep 3
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Ends the program with SIGTERM, as a session's end does, and fails unless it ends normally
# (exit status 0) within 20 seconds.
end_program() {
    trap - EXIT
    kill -TERM "$pid" 2>/dev/null
    wait_until 20 '! kill -0 "$pid" 2>/dev/null' || fail "the program did not end after SIGTERM"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# Room for the clicks of a test: the main window at 1280 x 800 in the top left corner. Notes
# the top of the left tool bar ($bar_top) and the left edge of the view ($view_x).
place_window() {
    xdotool windowsize --sync "$window" 1280 800
    xdotool windowmove --sync "$window" 0 0
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    bar_top=$((Y + 50))
    view_x=$((X + 66))
}

# Clicks the panel button at column $1, row $2 of the left tool bar.
press() {
    xdotool mousemove --sync $((X + $1 + 15)) $((bar_top + $2 + 15)) click 1
    sleep 0.4
}

# Clicks the screen at ($1, $2) with button $3 (default the left one), the mouse moved there
# in two steps so that the view sees a move before the click.
screen_click() {
    xdotool mousemove --sync "$1" "$2"
    sleep 0.2
    xdotool mousemove --sync $(($1 + 1)) "$2"
    sleep 0.2
    xdotool click "${3:-1}"
    sleep 0.4
}

# The same at ($1, $2) pixels from the view's top left corner.
view_click() {
    screen_click $((view_x + $1)) $((bar_top + $2)) "${3:-1}"
}

# Waits until the command $2 holds, checking every 0.2 s for at most $1 seconds; false when
# it never did. A screen test waits for what it expects instead of a fixed time, so that a
# slow machine neither fails it nor lets it pass on a state it looked at too early.
wait_until() {
    local bound=$1 tries
    shift
    tries=$((bound * 5))
    while [ "$tries" -gt 0 ]; do
        eval "$1" && return 0
        sleep 0.2
        tries=$((tries - 1))
    done
    eval "$1"
}

# Answers the copies dialog of a transforming command with $1 copies, once it is the active
# window, and keeps the screen after it as moved.png.
answer_copies() {
    wait_until 10 '[ "$(xdotool getactivewindow)" != "$window" ]' \
        || fail "the copies dialog did not appear"
    sleep 0.5
    xdotool key ctrl+a
    xdotool type "$1"
    xdotool key Return
    sleep 1
    import -window root "$work"/moved.png
}

# Non-white pixels of the screenshot $1 inside the area $2 (WxH+X+Y).
nonwhite() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 90% -negate \
        -format '%[fx:round(mean*w*h)]' info:
}

# Waits for a visible window whose name matches $1 and focuses it ($dialog).
wait_dialog() {
    dialog=$(timeout "${2:-10}" xdotool search --sync --onlyvisible --name "$1" | head -n 1)
    [ -n "$dialog" ] || return 1
    xdotool windowfocus --sync "$dialog"
    # A file dialog reads its folder before it takes keys.
    sleep 2
}

# Types the file name $1 into the focused file dialog and confirms it; a completion list
# that popped up over the name field takes the first Return, so Return is sent until the
# check $2 (a command) holds.
type_file_name() {
    xdotool type --delay 20 "$1"
    sleep 0.5
    for try in 1 2 3 4; do
        xdotool key Return
        sleep 1
        eval "$2" && return 0
    done
    eval "$2"
}

# Opens $drawing through the open dialog (Ctrl+O) and waits for its name in the caption.
open_drawing() {
    # Ctrl+O until the dialog shows: the menus take keys only once the intro has gone, which
    # a slow (sanitizer) build may take longer for.
    local opened=
    for try in 1 2 3 4 5 6; do
        xdotool windowfocus --sync "$window"
        xdotool key --clearmodifiers ctrl+o
        wait_dialog '^Open' 5 && { opened=1; break; }
    done
    [ -n "$opened" ] || fail "the open dialog did not appear"
    caption_shown() { timeout 5 xdotool search --onlyvisible --name "Vantrel - $drawing" >/dev/null; }
    if ! type_file_name "$drawing" caption_shown; then
        import -window root "$work"/failed.png
        fail "the drawing did not open (screen in $work/failed.png)"
    fi
    sleep 1
}

# Runs the automatic CAM cycle from the menu (CAM > Auto CAM, the dialog accepted with
# Return) into the NC file $1, and waits until it is written.
run_auto_cam() {
    program_file=$1
    xdotool windowfocus --sync "$window"
    # The CAM popup through its mnemonic; Auto CAM is its first entry.
    xdotool key --clearmodifiers alt+c
    sleep 0.5
    xdotool key Return
    wait_dialog '^Quorrel$' 10 || fail "the CAM dialog did not appear"
    xdotool key Return
    wait_dialog '^Save' 10 || fail "the save dialog did not appear"
    written() { [ -s "$program_file" ]; }
    type_file_name "$program_file" written || fail "no NC program was written"
    sleep 2
}

# The main window's layout: the document area above the simulation strip, which is 26
# pixels high above the status panel (two lines of its 11-point texts, 47 pixels, of which
# the first row lies under the document area).
window_layout() {
    area=$((HEIGHT - 24 - 46 - 27 - 26))
    strip=$((Y + 50 + area))
}

# Replays the output's tool path from the simulation panel: a click into the output view
# (comparison mode) makes it the panel's drawing, Home pulls the speed slider to its slow end
# and the start button runs the simulation. Screenshots taken while it runs must show the
# path coming back piece by piece: the output's half starts from the white canvas and grows.
replay_output() {
    window_layout
    local half=$(((WIDTH - 66) / 2))
    local right="$((half - 60))x$((area - 60))+$((X + 66 + half + 30))+$((Y + 51 + 30))"
    xdotool mousemove --sync $((X + 66 + half + half / 2)) $((Y + 51 + area / 2)) click 1
    sleep 0.5
    # The slider's handle sits at its right end.
    xdotool mousemove --sync $((X + WIDTH - 16)) $((strip + 12)) click 1
    sleep 0.3
    xdotool key Home
    sleep 0.3
    import -window root "$work"/before.png
    local whole
    whole=$(nonwhite "$work"/before.png "$right")
    # The start button, the strip's first.
    xdotool mousemove --sync $((X + 66 + 2 + 11)) $((strip + 2 + 11)) click 1
    local counts=() shot
    for shot in 1 2 3 4 5 6; do
        sleep 1
        import -window root "$work"/run$shot.png
        counts+=("$(nonwhite "$work"/run$shot.png "$right")")
    done
    echo "non-white pixels of the output: before $whole, while running ${counts[*]}"
    [ "$whole" -gt 300 ] || fail "no tool path in the output before the simulation"
    [ "${counts[0]}" -lt "$whole" ] || fail "the simulation did not start from a white canvas"
    [ "${counts[5]}" -gt "${counts[0]}" ] || fail "the path did not come back piece by piece"
}
