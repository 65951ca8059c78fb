#!/usr/bin/env bash
# Converting XHTML to text against iconv decoding the same bytes (UTF-8 to CP1252), in the same run.
# Usage: bash bench/xhtml_convert.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
bench=$build/bin/xhtml_convert_bench
runs=7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/livro.xhtml
"$bench" generate "$input" 20
size=$(stat -c %s "$input")

# Best processor time (user + system, in microseconds) over $runs runs of the command given;
# processor time rather than wall time, so that other work on the machine does not count.
best_of() {
  local best=0 spent
  for _ in $(seq "$runs"); do
    { TIMEFORMAT='%6U %6S'; time "$@" >/dev/null 2>"$work/stderr"; } 2>"$work/time"
    spent=$(awk '{printf "%d", ($1 + $2) * 1000000}' "$work/time")
    if [ "$best" -eq 0 ] || [ "$spent" -lt "$best" ]; then best=$spent; fi
  done
  echo "$best"
}

ours=$(best_of "$bench" convert "$input")
peak_kb=$(awk '/^peak_kb/ {print $2}' "$work/stderr")
peer=$(best_of iconv -f UTF-8 -t CP1252//TRANSLIT "$input")

awk -v size="$size" -v ours="$ours" -v peer="$peer" -v peak="$peak_kb" 'BEGIN {
  printf "xhtml_convert: input %.1f MB\n", size / 1048576
  printf "  read + decode + ConvertXhtml: %.1f ms   iconv -t CP1252//TRANSLIT: %.1f ms (processor time, best of runs)\n", ours / 1e3, peer / 1e3
  printf "  time ratio ours/iconv: %.2f (target <= 1.5)\n", ours / peer
  printf "  peak memory %.1f MB = %.2f x input (target <= 3)\n", peak / 1024, peak * 1024 / size
}'

# Folding costs only what it changes: a Latin book with one character outside the code page
# against the same book without it (target: the same within noise), and a book wholly in
# another script against a Latin book of the same size (target <= 1.5).
for kind in latin one devanagari; do
  "$bench" generate "$work/$kind.xhtml" 8 "$kind"
done
latin=$(best_of "$bench" convert "$work/latin.xhtml")
one=$(best_of "$bench" convert "$work/one.xhtml")
devanagari=$(best_of "$bench" convert "$work/devanagari.xhtml")
awk -v latin="$latin" -v one="$one" -v devanagari="$devanagari" 'BEGIN {
  printf "  8 MB books: latin %.1f ms, one back arrow %.1f ms, devanagari %.1f ms\n", latin / 1e3, one / 1e3, devanagari / 1e3
  printf "  one character outside the code page / none: %.2f (target: about 1)\n", one / latin
  printf "  devanagari / latin: %.2f (target <= 1.5)\n", devanagari / latin
}'
