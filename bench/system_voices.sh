#!/usr/bin/env bash
# Latency of the eSpeak NG voices (engine kind 5) against the built-in diphone voice in the same
# run: first audio after SpeakText (target: within 50 ms) and silence after a key (target: within
# 20 ms), medians of 15 runs each, through a capture output that plays in real time.
# Usage: bash bench/system_voices.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
data=$build/share/audira
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -f "$data/som/difones/DIFONES2.IND" ]; then
  echo "system_voices: no voice data in $data (build the data first)" >&2
  exit 1
fi
mkdir -p "$work/config"
cat > "$work/config/Audira.ini" <<INI
[TRADUTOR]
SAIDADEAUDIO=arquivo-real:$work/som.wav
dirLetras=$data/som/letras
DIRDIFONES=$data/som/difones
INI
export AUDIRA_CONFIG=$work/config AUDIRA_SYSTEM=$work/system AUDIRA_DATA=$data
"$build/bin/system_voices_bench" </dev/null | awk '
  { first[$1] = $2; silence[$1] = $3 }
  END {
    printf "system_voices: first audio  eSpeak NG %.1f ms   built-in %.1f ms   ratio %.2f (target: %.1f <= 50 ms)\n",
      first["espeak"], first["builtin"], first["espeak"] / first["builtin"], first["espeak"]
    printf "system_voices: key to silence  eSpeak NG %.2f ms   built-in %.2f ms   ratio %.2f (target: %.2f <= 20 ms)\n",
      silence["espeak"], silence["builtin"], silence["espeak"] / silence["builtin"], silence["espeak"]
  }'
