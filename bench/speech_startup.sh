#!/usr/bin/env bash
# Speech start-up (SpeechStart with the built-in voice) against eSpeak NG's own start-up
# (`espeak-ng -q ""`), each a whole process, in the same run.
# Usage: bash bench/speech_startup.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bench=$build/bin/speech_startup_bench
data=$build/share/audira
runs=20
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -f "$data/som/difones/DIFONES2.IND" ]; then
  echo "speech_startup: no voice data in $data (build the data first)" >&2
  exit 1
fi
mkdir -p "$work/config"
cat > "$work/config/Audira.ini" <<INI
[TRADUTOR]
SAIDADEAUDIO=silencio
dirLetras=$data/som/letras
DIRDIFONES=$data/som/difones
INI
export AUDIRA_CONFIG=$work/config AUDIRA_SYSTEM=$work/system AUDIRA_DATA=$data
"$bench" </dev/null >/dev/null  # writes the settings' defaults once

now() { date +%s%N; }
# Best wall time in nanoseconds over $runs runs of the command given.
best_of() {
  local best=0 start elapsed
  for _ in $(seq "$runs"); do
    start=$(now)
    "$@" </dev/null >/dev/null 2>&1
    elapsed=$(( $(now) - start ))
    if [ "$best" -eq 0 ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
  done
  echo "$best"
}

ours=$(best_of "$bench")
peer=$(best_of espeak-ng -q "")
awk -v ours="$ours" -v peer="$peer" 'BEGIN {
  printf "speech_startup: SpeechStart process %.1f ms   espeak-ng -q \"\": %.1f ms\n", ours / 1e6, peer / 1e6
  printf "  time ratio ours/espeak-ng: %.2f (target < 1)\n", ours / peer
}'
