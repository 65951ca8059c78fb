#!/usr/bin/env bash
# The built-in diphone voice against eSpeak NG, in the same run:
#  1. a long Portuguese text: transcription and wave images vs `espeak-ng -v pt-br -w`;
#  2. start-up (index, samples, rules, exceptions) vs `espeak-ng -q ""`.
# Usage: bash bench/diphone_speed.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bench=$build/bin/diphone_speed_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export AUDIRA_DATA=$build/share/audira AUDIRA_CONFIG=$work/config
mkdir -p "$AUDIRA_CONFIG"

# About 6000 words: every 40th entry of the Brazilian word list, twelve words to a sentence.
awk 'NR % 40 == 0 { printf "%s%s", $0, (++n % 12 ? " " : ". ") }' /usr/share/dict/brazilian > "$work/text.txt"
printf '%s words\n' "$(wc -w < "$work/text.txt")"

now() { date +%s.%N; }
best_of() {  # best_of N command...: the shortest of N runs, in seconds
  local n=$1 best= t0 t1 d
  shift
  for ((i = 0; i < n; i++)); do
    t0=$(now); "$@" > /dev/null 2>&1; t1=$(now)
    d=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    best=$(awk -v d="$d" -v b="$best" 'BEGIN { print (b == "" || d < b) ? d : b }')
  done
  echo "$best"
}

audio=$("$bench" speak "$work/text.txt")
ours=$(best_of 3 "$bench" speak "$work/text.txt")
theirs=$(best_of 3 espeak-ng -v pt-br -w "$work/espeak.wav" -f "$work/text.txt")
printf 'synthesis: built-in %.3fs (%ss of audio), espeak-ng -w %.3fs, ratio %.1fx (target >= 5x)\n' \
  "$ours" "$audio" "$theirs" "$(awk -v a="$theirs" -v b="$ours" 'BEGIN { print a / b }')"

start_ours=$(best_of 20 "$bench" start)
start_theirs=$(best_of 20 espeak-ng -q "")
printf 'start-up: built-in %.4fs, espeak-ng -q "" %.4fs, ratio %.1fx (target > 1x)\n' \
  "$start_ours" "$start_theirs" "$(awk -v a="$start_theirs" -v b="$start_ours" 'BEGIN { print a / b }')"
