#!/usr/bin/env bash
# Writes the exceptions file the engine reads: the hand-written entries of portug.exc first (an
# entry listed twice keeps its first respelling), then the words of the wbrazilian list whose
# stressed e or o the rules read with the wrong quality, judged by eSpeak NG's Brazilian voice.
# The words are those of 3 to 10 letters without a written accent: short words are the frequent
# ones, and these cover the common vocabulary (tests/tts/vogais_tonicas.txt checks it).
# Usage: excecoes.sh BUILDER RULES(Windows-1252) HAND_LIST(UTF-8) WORD_LIST OUTPUT(Windows-1252)
set -euo pipefail
builder=$1 rules=$2 hand=$3 list=$4 output=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
LC_ALL=C.UTF-8 grep -E '^[[:lower:]]{3,10}$' "$list" | LC_ALL=C.UTF-8 grep -v '[áàâãéêíóôõúü]' \
  | grep '[eo]' > "$work/words"
# One sentence a word, so that eSpeak NG answers with one line a word.
sed 's/$/./' "$work/words" | espeak-ng -v pt-br -q -x > "$work/transcriptions"
"$builder" "$rules" "$work/words" "$work/transcriptions" > "$work/generated"
cat "$hand" "$work/generated" | iconv -f UTF-8 -t WINDOWS-1252 -o "$work/portug.exc"
mv "$work/portug.exc" "$output"
