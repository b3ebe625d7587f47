#!/bin/bash
# The real program under a virtual X server at 1280 x 800 and at 1600 x 1000: Edit > Round a
# corner picks two parallel lines and is refused; the status panel's message line shows the
# reason whole, in its two lines (its second line is drawn, not elided into the first).
# Arguments: the program file, the shipped data folder, a work folder.
set -u
program=$1
data=$2
work=$3
xvfb_screen=1920x1200x24
. "$(dirname "$0")/xvfbsupport.sh"
enter_xvfb "$@"
/usr/bin/python3 -c 'import ezdxf' 2>/dev/null || skip "python3-ezdxf is not installed"
start_program
drawing="$work/parallel.dxf"
/usr/bin/python3 - "$drawing" <<'PY'
import sys, ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (300, 0))
msp.add_line((0, 200), (300, 200))
doc.saveas(sys.argv[1])
PY
place_window
open_drawing

# Dark (text) pixels of the screenshot $1 inside the area $2 (WxH+X+Y).
dark() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 50% -negate \
        -format '%[fx:round(mean*w*h)]' info:
}

for size in 1280x800 1600x1000; do
    xdotool windowsize --sync "$window" "${size%x*}" "${size#*x}"
    xdotool windowmove --sync "$window" 0 0
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    bar_top=$((Y + 50))
    window_layout
    # Zoom all (the view keeps its scale across a resize), then the drawing, 0 to 300 by 0 to
    # 200, fitted with 40 pixels kept free around it in the limiting direction.
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers a
    sleep 1
    view_w=$((WIDTH - 66))
    zoom=$(/usr/bin/python3 -c "print(min(($view_w - 80) / 300, ($area - 80) / 200))")
    cx=$((X + 66 + view_w / 2))
    cy=$((bar_top + area / 2))
    px() { /usr/bin/python3 -c "print(int($cx + ($1 - 150) * $zoom))"; }
    py() { /usr/bin/python3 -c "print(int($cy - ($1 - 100) * $zoom))"; }
    # The edit panel, Round; the bottom line, then the top one: no corner.
    press 34 98
    press 2 162
    screen_click "$(px 100)" "$(py 0)"
    screen_click "$(px 100)" "$(py 200)"
    sleep 1
    shot="$work/reason$size.png"
    import -window root "$shot"
    # The message label: the left third of the status panel, 2 pixels in; its second line
    # starts one line (22 pixels of the 11-point texts) below its top.
    panel_top=$((Y + 50 + area + 26))
    label_w=$((WIDTH / 3 - 4))
    first="${label_w}x20+$((X + 2))+$((panel_top + 2))"
    second="${label_w}x20+$((X + 2))+$((panel_top + 2 + 22))"
    echo "$size: dark pixels in the first line $(dark "$shot" "$first"), second $(dark "$shot" "$second")"
    [ "$(dark "$shot" "$first")" -gt 100 ] || fail "$size: no reason in the message line ($shot)"
    [ "$(dark "$shot" "$second")" -gt 100 ] \
        || fail "$size: the reason does not go on in the second line ($shot)"
    # Back to the main panel, the command ended.
    xdotool mousemove --sync $((X + 40)) $((bar_top + 500)) click 3 click 3 click 3
    sleep 0.5
done
exit 0
