#!/usr/bin/env bash
# The built-in voice reads a paragraph into a WAVE file left for a person to listen to; the file
# is measured: its format, a length near eSpeak NG's own reading of the text, speech-like level.
set -euo pipefail
builder=$1 text=$2 wave=$3
"$builder" --demo "$text" "$wave"
[ "$(soxi -r "$wave")" = 11025 ] && [ "$(soxi -b "$wave")" = 8 ] && [ "$(soxi -c "$wave")" = 1 ]
ours=$(soxi -D "$wave")
reference=$(mktemp --suffix=.wav)
trap 'rm -f "$reference"' EXIT
espeak-ng -v pt-br -w "$reference" -f "$text"
theirs=$(soxi -D "$reference")
rms=$(sox "$wave" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
peak=$(sox "$wave" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
echo "built-in voice: ${ours}s, eSpeak NG: ${theirs}s, RMS $rms, peak $peak"
awk -v a="$ours" -v b="$theirs" -v r="$rms" -v p="$peak" 'BEGIN {
  ok = a > 0.6 * b && a < 2.0 * b && r > 0.05 && r < 0.4 && p < 0.99
  exit ok ? 0 : 1 }'
