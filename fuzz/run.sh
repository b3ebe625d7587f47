#!/bin/sh
# Runs every fuzz target of a fuzz build for a bounded time, each from its seed corpus.
#   fuzz/run.sh <build-folder> [seconds per target, default 60]
# A target fuzz/<name>.cpp takes its seeds from the folders listed in fuzz/<name>.seeds
# (relative to the repository) and its dictionary from fuzz/<name>.dict when there is one.
# The corpus is copied to a temporary folder, so a run never writes into the repository.
# Fails on any crash, sanitizer report, leak, hang (-timeout) or excess memory.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:?usage: fuzz/run.sh <build-folder> [seconds]}
SECONDS_PER_TARGET=${2:-60}
case "$BUILD" in /*) ;; *) BUILD="$(pwd)/$BUILD" ;; esac

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"

found=0
failed=0
for target in "$BUILD"/fuzz/fuzz_*; do
    [ -x "$target" ] && [ -f "$target" ] || continue
    name=$(basename "$target")
    found=$((found + 1))
    corpus="$WORK/$name/corpus"
    artifacts="$WORK/$name/artifacts"
    mkdir -p "$corpus" "$artifacts"
    if [ -f "$ROOT/fuzz/$name.seeds" ]; then
        while read -r seeds; do
            case "$seeds" in ''|'#'*) continue ;; esac
            if [ -d "$ROOT/$seeds" ]; then
                find "$ROOT/$seeds" -type f -exec cp {} "$corpus/" \;
            fi
        done < "$ROOT/fuzz/$name.seeds"
    fi
    set -- -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/"
    if [ -f "$ROOT/fuzz/$name.dict" ]; then
        set -- "$@" -dict="$ROOT/fuzz/$name.dict"
    fi
    echo "== fuzzing $name for $SECONDS_PER_TARGET s ($(ls "$corpus" | wc -l) seeds)"
    if ! "$target" "$@" "$corpus" > "$WORK/$name/log" 2>&1 || [ -n "$(ls "$artifacts")" ]; then
        tail -n 60 "$WORK/$name/log"
        echo "== $name FAILED; inputs that fail:"
        for a in "$artifacts"/*; do
            [ -f "$a" ] || continue
            echo "-- $a"
            od -c "$a" | head -n 20
        done
        failed=$((failed + 1))
    else
        grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units)" "$WORK/$name/log" || true
        echo "== $name passed"
    fi
done

if [ "$found" -eq 0 ]; then
    echo "no fuzz targets in $BUILD/fuzz" >&2
    exit 1
fi
[ "$failed" -eq 0 ]
