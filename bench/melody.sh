#!/usr/bin/env bash
# Melody of the own engine, of the built-in voice and of eSpeak NG's Brazilian voice, in one run,
# over the sentences of bench/melodia.txt (statements, yes/no questions, questions with a
# question word): pitch range, declination, stressed against unstressed vowels and the end of
# questions against statements, tracked in the sound by bench/melody.py.
# Targets for the own engine: range >= 4 semitones, a falling declination, stressed vowels
# higher and longer, yes/no questions ending above statements.
# Usage: bash bench/melody.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$build/bench-melody
rm -rf "$work"
mkdir -p "$work/config"
export AUDIRA_DATA=$build/share/audira AUDIRA_CONFIG=$work/config
: > "$work/own.list"; : > "$work/builtin.list"; : > "$work/espeak.list"
n=0
while IFS='|' read -r kind sentence; do
  n=$((n + 1))
  printf '%s\n' "$sentence" | "$build/bin/tarla" -w "$work/own-$n.wav"
  printf '%s\n' "$sentence" | "$build/bin/tarla" --pho > "$work/own-$n.pho"
  printf '%s\n' "$sentence" | "$build/bin/tarla" -x > "$work/own-$n.x"
  echo "$kind $work/own-$n.wav $work/own-$n.pho $work/own-$n.x" >> "$work/own.list"
  printf '%s\n' "$sentence" > "$work/text-$n.txt"
  AUDIRA_DATA=$build/share/audira ASAN_OPTIONS=detect_leaks=0 "$build/bin/gerarvoz" --demo "$work/text-$n.txt" "$work/builtin-8-$n.wav" > /dev/null
  sox "$work/builtin-8-$n.wav" -b 16 "$work/builtin-$n.wav"
  echo "$kind $work/builtin-$n.wav" >> "$work/builtin.list"
  espeak-ng -v pt-br -w "$work/espeak-$n.wav" "$sentence"
  echo "$kind $work/espeak-$n.wav" >> "$work/espeak.list"
done < "$here/melodia.txt"
cd "$here"
for engine in own builtin espeak; do
  case $engine in own) name="own engine";; builtin) name="built-in voice";; espeak) name="eSpeak NG";; esac
  echo "== $name"
  /usr/bin/python3 melody.py "$work/$engine.list"
done
