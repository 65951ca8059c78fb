#!/usr/bin/env bash
# livraud with the own Portuguese engine selected: every spoken text goes through it, none
# through the built-in voice.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"
export ASAN_OPTIONS=detect_leaks=0
sed -i 's/^\[TRADUTOR\]$/[TRADUTOR]\nSAPI=Sim/' "$work/config/Audira.ini"
printf '[SERVFALA]\nTIPOSAPI=3\nVELOCIDADE=0\nTOM=0\n' >> "$work/config/Audira.ini"
cp "$sample" "$work/books/amostra.epub"

reset_sound
out=$("$livraud" "$work/books/amostra.epub" "$work/saida.txt" </dev/null 2>&1); rc=$?
check "converted" test "$rc" -eq 0
check "book text written" grep -q 'A tempestade' "$work/saida.txt"
check "texts spoken by the own engine" grep -q '^note own ' "$work/som.wav.log"
check "the book name through the own engine" grep -q '^note own AMOSTRA' "$work/som.wav.log"
check "nothing through the built-in voice" bash -c '! grep -q -e "^note synth" -e "^note unit" "$0"' "$work/som.wav.log"
check "the default voice written to the settings" grep -q '^MBROLA_DB=br4' "$work/config/Audira.ini"
check "the engine's audio played" grep -q '^open 16000 16 1' "$work/som.wav.log"

finish
