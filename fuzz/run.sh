#!/bin/sh
# Runs every fuzz target of a fuzz build for a bounded time, each from its seed corpus.
#   fuzz/run.sh <build-folder> [seconds for the whole run, default 150]
# The whole time is shared among the targets by weight, so that adding a target does not
# lengthen CI: a target weighs what fuzz/<name>.weight says (default 1) and gets at least
# MIN_SECONDS. The DXF reader, by far the largest, weighs 2: with the seven targets of today,
# 150 s give it 37 s and each of the others 18 s.
# A target fuzz/<name>.cpp takes its seeds from the files and folders listed in
# fuzz/<name>.seeds (relative to the repository) and its dictionary from fuzz/<name>.dict
# when there is one. The corpus is copied to a temporary folder, and the targets' own
# temporary files go there too, so a run never writes into the repository.
# Fails on any crash, sanitizer report, leak, hang (-timeout) or excess memory.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:?usage: fuzz/run.sh <build-folder> [seconds]}
TOTAL_SECONDS=${2:-150}
MIN_SECONDS=5
case "$BUILD" in /*) ;; *) BUILD="$(pwd)/$BUILD" ;; esac

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
mkdir "$WORK/tmp"
export TMPDIR="$WORK/tmp"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"

weight_of() {
    w=1
    if [ -f "$ROOT/fuzz/$1.weight" ]; then
        w=$(tr -cd 0-9 < "$ROOT/fuzz/$1.weight")
    fi
    echo "${w:-1}"
}

total_weight=0
for target in "$BUILD"/fuzz/fuzz_*; do
    [ -x "$target" ] && [ -f "$target" ] || continue
    total_weight=$((total_weight + $(weight_of "$(basename "$target")")))
done

found=0
failed=0
for target in "$BUILD"/fuzz/fuzz_*; do
    [ -x "$target" ] && [ -f "$target" ] || continue
    name=$(basename "$target")
    found=$((found + 1))
    seconds=$((TOTAL_SECONDS * $(weight_of "$name") / total_weight))
    [ "$seconds" -ge "$MIN_SECONDS" ] || seconds=$MIN_SECONDS
    corpus="$WORK/$name/corpus"
    artifacts="$WORK/$name/artifacts"
    mkdir -p "$corpus" "$artifacts"
    if [ -f "$ROOT/fuzz/$name.seeds" ]; then
        while read -r seeds; do
            case "$seeds" in ''|'#'*) continue ;; esac
            if [ ! -e "$ROOT/$seeds" ]; then
                echo "fuzz/$name.seeds names $seeds, which does not exist" >&2
                exit 1
            fi
            # Each seed is named after its path, so that equal file names of different
            # folders (every language.vlg) stay apart.
            find "$ROOT/$seeds" -type f | while read -r seed; do
                cp "$seed" "$corpus/$(echo "${seed#"$ROOT"/}" | tr / _)"
            done
        done < "$ROOT/fuzz/$name.seeds"
    fi
    set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/"
    if [ -f "$ROOT/fuzz/$name.dict" ]; then
        set -- "$@" -dict="$ROOT/fuzz/$name.dict"
    fi
    echo "== fuzzing $name for $seconds s ($(ls "$corpus" | wc -l) seeds)"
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
