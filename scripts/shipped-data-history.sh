#!/bin/sh
# Writes cmake/shipped-data.txt: the SHA-256 of every version of every file the project has
# shipped in data/ (every commit of the history, and the files as they are now), one
# "<sha256> <path below data/>" a line. A build lays a new shipped file over one in the
# program folder that still equals any of these, since the build laid it; a file equal to
# none is the user's and stays. Run it after changing anything in data/ (a test checks).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
out=cmake/shipped-data.txt
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
git log --format=%H -- data/ | while read -r commit; do
    git ls-tree -r "$commit" data/ | while read -r mode type blob path; do
        [ "$type" = blob ] || continue
        echo "$(git cat-file blob "$blob" | sha256sum | cut -d' ' -f1) ${path#data/}"
    done
done > "$tmp"
find data -type f | while read -r path; do
    echo "$(sha256sum "$path" | cut -d' ' -f1) ${path#data/}"
done >> "$tmp"
LC_ALL=C sort -u -k2,2 -k1,1 "$tmp" > "$out"
echo "$(wc -l < "$out") shipped versions in $out"
