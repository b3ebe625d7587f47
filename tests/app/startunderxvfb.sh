#!/bin/sh
# Starts the real program under a virtual X server: from a copy of its program folder,
# through a symbolic link found on PATH, from another working directory. Waits for the
# intro to close, grabs the screen and checks that the main window is there (white document
# area with its active frame mark, left tool bar, status panel, menu bar), ends the program
# with SIGTERM and checks that it wrote its settings back into its own folder.
#   startunderxvfb.sh <program folder> <work folder>
# Exit 77 (skipped) when the X tools are missing.
set -u
PROGRAM_DIR=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)

for tool in xvfb-run import xdotool convert python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (Debian packages xvfb, imagemagick, xdotool)"
        exit 77
    fi
done

rm -rf "$WORK"
mkdir -p "$WORK/prog" "$WORK/bin" "$WORK/elsewhere"
cp "$PROGRAM_DIR/vantrel" "$WORK/prog/" || exit 1
for entry in language.vlg machines fonts; do
    cp -R "$PROGRAM_DIR/$entry" "$WORK/prog/" || exit 1
done
# Known geometry, and a delay factor so that the first start needs no calibration.
cat > "$WORK/prog/quorrl.ini" <<'INI'
[Application]
ApplicationWindowX=20
ApplicationWindowY=30
ApplicationWindowWidth=800
ApplicationWindowHeight=600
[Simulation]
DelayFactor=1000
INI
ln -s "$WORK/prog/vantrel" "$WORK/bin/vantrel-link"

cat > "$WORK/inner.sh" <<INNER
#!/bin/sh
cd "$WORK/elsewhere"
# On the X server, whatever platform the tests around it use.
PATH="$WORK/bin:\$PATH" QT_QPA_PLATFORM=xcb vantrel-link ignored-argument > "$WORK/program.log" 2>&1 &
PID=\$!
result=1
tries=0
while [ \$tries -lt 60 ]; do
    tries=\$((tries + 1))
    sleep 0.5
    kill -0 \$PID 2>/dev/null || { echo "the program ended early"; cat "$WORK/program.log"; exit 1; }
    WINDOW=\$(xdotool search --onlyvisible --name '^Vantrel' 2>/dev/null | head -1)
    [ -n "\$WINDOW" ] || continue
    GEOMETRY=\$(xdotool getwindowgeometry --shell "\$WINDOW" 2>/dev/null)
    [ -n "\$GEOMETRY" ] || continue
    eval "\$GEOMETRY"
    import -window root "$WORK/screen.png" 2>/dev/null || continue
    if python3 "$HERE/checkscreen.py" "$WORK/screen.png" \$X \$Y \$WIDTH \$HEIGHT > "$WORK/check.log" 2>&1; then
        result=0
        break
    fi
done
cat "$WORK/check.log"
kill -TERM \$PID
wait \$PID
status=\$?
echo "program exit status \$status"
[ \$status -eq 0 ] || result=1
exit \$result
INNER

xvfb-run -a -n "${VANTREL_XVFB_NUMBER:-99}" -s "-screen 0 1024x768x24" sh "$WORK/inner.sh"
status=$?
cat "$WORK/program.log"
if [ $status -ne 0 ]; then
    echo "FAILED: the main window was not found as expected; the last screen is $WORK/screen.png"
    exit 1
fi
if [ -e "$WORK/elsewhere/quorrl.ini" ]; then
    echo "FAILED: settings were written into the working directory"
    exit 1
fi
if ! grep -q '^ApplicationWindowWidth=800$' "$WORK/prog/quorrl.ini" \
    || ! grep -q '^Recent0=' "$WORK/prog/quorrl.ini"; then
    echo "FAILED: quorrl.ini was not written back:"
    cat "$WORK/prog/quorrl.ini"
    exit 1
fi
echo "main window shown, ended cleanly, settings written; screen: $WORK/screen.png"
