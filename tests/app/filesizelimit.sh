#!/bin/sh
# The real program under a file-size limit that its settings exceed: asked to end, it ends
# normally, says on the console that the settings could not be written, and leaves the old
# settings file as it was. Without the limit's signal ignored it would be killed by it.
#   filesizelimit.sh <program folder> <work folder>
set -u
PROGRAM_DIR=$1
WORK=$2

rm -rf "$WORK"
mkdir -p "$WORK/prog"
cp "$PROGRAM_DIR/vantrel" "$WORK/prog/" || exit 1
for entry in language.vlg machines fonts; do
    cp -R "$PROGRAM_DIR/$entry" "$WORK/prog/" || exit 1
done
printf '[Simulation]\nDelayFactor=1000\n' > "$WORK/prog/quorrl.ini"
cp "$WORK/prog/quorrl.ini" "$WORK/old.ini"

# 512 bytes in the units of this shell's ulimit at most; the settings hold several KiB.
(
    ulimit -f 1 || exit 2
    cd "$WORK/prog" || exit 1
    QT_QPA_PLATFORM=offscreen ./vantrel > "$WORK/program.log" 2>&1 &
    PID=$!
    sleep 2
    kill -0 $PID 2>/dev/null || { echo "FAILED: the program ended early"; exit 1; }
    kill -TERM $PID
    wait $PID
    status=$?
    echo "program exit status $status"
    exit $status
)
status=$?
cat "$WORK/program.log"
if [ $status -ne 0 ]; then
    echo "FAILED: the program did not end normally"
    exit 1
fi
if ! cmp -s "$WORK/old.ini" "$WORK/prog/quorrl.ini"; then
    echo "FAILED: the settings file was changed"
    exit 1
fi
if ! grep -q "quorrl.ini" "$WORK/program.log"; then
    echo "FAILED: no word on the console about the settings"
    exit 1
fi
if ls -a "$WORK/prog" | grep -q "quorrl\.ini\..*"; then
    echo "FAILED: a temporary file was left"
    exit 1
fi
echo "ok"
