#!/usr/bin/env bash
# livraud with the own Portuguese engine selected: every spoken text goes through it, none
# through the built-in voice, and a key typed while it speaks cuts its speech off.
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

# A key while the own engine speaks a long book name, with the sound taking its real time: the
# blocks still queued are dropped, far less than the name's audio is heard, and the run goes on.
name="O FAROL E A TEMPESTADE NO MAR DO NORTE E OS PESCADORES DA VILA"
mv "$work/books/amostra.epub" "$work/books/$name.epub"
sed -i "s|^SAIDADEAUDIO=.*|SAIDADEAUDIO=arquivo-real:$work/som.wav|" "$work/config/Audira.ini"
reset_sound
rm -f "$work/saida.txt"
mkfifo "$work/teclas"
"$livraud" "$work/books/$name.epub" "$work/saida.txt" <"$work/teclas" >/dev/null 2>&1 &
pid=$!
exec 3>"$work/teclas"
# The name's note, then its first block played: the key comes in the middle of the name.
name_playing() { sed -n "/^note own $name\$/,\$p" "$work/som.wav.log" 2>/dev/null | grep -q '^block '; }
for _ in $(seq 200); do name_playing && break; sleep 0.05; done
check "the name began to play" name_playing
printf x >&3
exec 3>&-
wait "$pid"; rc=$?
check "converted after the key" test "$rc" -eq 0
check "book text written after the key" grep -q 'A tempestade' "$work/saida.txt"
# What was played of the name: its blocks, up to the next note; and the drop that cut it.
name_log=$(sed -n "/^note own $name\$/,\$p" "$work/som.wav.log" | sed -n '2,/^note /p')
heard_bytes=$(awk '/^block /{n += $3} END {print n + 0}' <<<"$name_log")
ASAN_OPTIONS=detect_leaks=0 "$BUILD/bin/tarla" -w "$work/nome.wav" "$name"
whole_bytes=$(( $(stat -c %s "$work/nome.wav") - 44 ))
echo "the name: $heard_bytes of its $whole_bytes bytes heard"
check "the name's playback was stopped" grep -q '^drop ' <<<"$name_log"
check "less than half of the name heard" test "$(( heard_bytes * 2 ))" -lt "$whole_bytes"

finish
