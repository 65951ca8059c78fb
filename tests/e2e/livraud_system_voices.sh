#!/usr/bin/env bash
# Called runs of livraud with each system voice chosen in the settings and no recorded prompts, so
# that every prompt is spoken by that voice; the capture log tells who spoke what. Speech
# Dispatcher is a private daemon started here. A daemon that cannot be reached, or a voice's
# library that cannot be loaded, leaves the speaking to the built-in voice, which says what is
# missing.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"

spd_pid=
trap '[ -n "$spd_pid" ] && kill "$spd_pid" 2>/dev/null && wait "$spd_pid"; tm kill-server 2>/dev/null; rm -rf "$work"' EXIT

cp "$sample" "$work/books/amostra.epub"
mkdir -p "$work/sem_gravacoes"
prompts() {
  printf '%s\n' "Livro: " "AMOSTRA" "Extraindo arquivo EPUB  " "Livro salvo em: " "$work/saida.txt" \
    "Fim da extração" | iconv -f utf-8 -t cp1252
}

# use_voice KIND: the capture output, no prompt recordings, the system voice of that kind.
use_voice() {
  printf '[TRADUTOR]\nSAIDADEAUDIO=arquivo:%s/som.wav\nSAPI=Sim\n[SERVFALA]\nTIPOSAPI=%s\n' "$work" "$1" \
    > "$work/config/Audira.ini"
  printf '[LIVRAUD]\nDIRLIVRAUD=%s/sem_gravacoes\n[AUDIRA]\nTEMPOESPERAPROGVOLTAR=0\n' "$work" \
    >> "$work/config/Audira.ini"
}
convert() {
  reset_sound
  rm -f "$work/saida.txt"
  "$livraud" "$work/books/amostra.epub" "$work/saida.txt" </dev/null >"$work/screen" 2>&1
}
# said_missing WHAT: the screen names WHAT as missing, and the built-in voice spoke the message.
said_missing() {
  grep -qF "fala a voz do Livraud. Falta $1" "$work/screen" && grep -aq '^note synth  *Falta' "$work/som.wav.log"
}
spoken() { grep -a '^note engine ' "$work/som.wav.log" | sed 's/^note engine //'; }
no_builtin_voice() { ! grep -aq '^note synth' "$work/som.wav.log"; }
# Blocks played at the voices' 22050 Hz 16-bit format.
voice_blocks() { awk '/^open /{voice = ($2 == 22050 && $3 == 16)} /^block /{if (voice) n++} END {print n + 0}' "$work/som.wav.log"; }

for kind in 5 54; do
  use_voice "$kind"
  convert; rc=$?
  check "kind $kind: converted" test "$rc" -eq 0
  check "kind $kind: text written" grep -q 'A tempestade' "$work/saida.txt"
  check "kind $kind: every prompt spoken by eSpeak NG" test "$(spoken)" = "$(prompts)"
  check "kind $kind: Brazilian Portuguese at the normal rate" grep -aqx 'note voice roa/pt-BR 175' "$work/som.wav.log"
  check "kind $kind: its sound went through the wave output" test "$(voice_blocks)" -gt 10
  check "kind $kind: the built-in voice kept silent" no_builtin_voice
done

# Speech Dispatcher, not running: the built-in voice speaks instead, and says the daemon is missing.
export SPEECHD_ADDRESS="unix_socket:$work/nenhum"
use_voice 4
convert; rc=$?
check "kind 4 unreachable: converted" test "$rc" -eq 0
check "kind 4 unreachable: nothing for the daemon" test -z "$(spoken)"
check "kind 4 unreachable: the built-in voice spoke" grep -aq '^note synth AMOSTRA' "$work/som.wav.log"
check "kind 4 unreachable: the daemon said missing" \
  said_missing "o servidor do Speech Dispatcher, que não respondeu (pacote speech-dispatcher)"

# Speech Dispatcher running: every prompt goes to the daemon, trimmed, and the daemon plays it.
bash "$SOURCE/tests/support/start_speechd.sh" "$work/spd" &
spd_pid=$!
for _ in $(seq 600); do [ -S "$work/spd/socket" ] && break; sleep 0.05; done
export SPEECHD_ADDRESS="unix_socket:$work/spd/socket"
convert; rc=$?
check "kind 4: converted" test "$rc" -eq 0
check "kind 4: every prompt sent to Speech Dispatcher" test "$(spoken)" = "$(prompts | sed 's/ *$//')"
check "kind 4: the daemon played them" test "$(stat -c %s "$work/spd/som.raw" 2>/dev/null || echo 0)" -gt 100000
check "kind 4: the built-in voice kept silent" no_builtin_voice

# The voices' libraries unusable (empty libraries found first under their names), the daemon still
# running: the built-in voice speaks instead.
mkdir -p "$work/sem_vozes"
declare -A library_of
for soname in $(/sbin/ldconfig -p | awk '$1 ~ /^lib(espeak-ng|speechd)\.so\.[0-9]+$/ {print $1}' | sort -u); do
  cc -shared -o "$work/sem_vozes/$soname" -x c /dev/null
  library_of[${soname%%.*}]="$soname, pacote $(dpkg -S "*/$soname" 2>/dev/null | sed 's/:.*//')"
done
export LD_LIBRARY_PATH="$work/sem_vozes"
for kind in 5 4; do
  use_voice "$kind"
  convert; rc=$?
  check "kind $kind without its library: converted" test "$rc" -eq 0
  check "kind $kind without its library: nothing for the system voice" test -z "$(spoken)"
  check "kind $kind without its library: the built-in voice spoke" grep -aq '^note synth AMOSTRA' "$work/som.wav.log"
  library=$([ "$kind" = 5 ] && echo "do eSpeak NG (${library_of[libespeak-ng]})" \
            || echo "do Speech Dispatcher (${library_of[libspeechd]})")
  check "kind $kind without its library: the library said missing" said_missing "a biblioteca $library"
done
unset LD_LIBRARY_PATH

finish
