#!/usr/bin/env bash
# The own engine's synthesizer (libmbrola.so through tarlambr) and its voice br4, in one run:
#  1. pitch: the output's F0, tracked by bench/mbrola_pitch.py, against the pitch the phoneme
#     lines of `tarla --pho` ask for, over the sentences of bench/frases.txt (one utterance
#     each), with the pitch factors 0.6, 1.0 and 2.0 (target: within 5 % in >= 90 % of the
#     voiced 10 ms frames);
#  2. durations: output length against the sum of the phones' durations;
#  3. joins: the largest sample step of the output against the largest inside any unit;
#  4. speed: CPU time of tarlambr over the phoneme lines of a long text against
#     `espeak-ng -v pt-br -w` over the same text (target: >= 200x faster than real time);
#  5. start-up: init_MBR of the voice (target < 20 ms);
#  6. memory: tarlambr's peak RSS for a text and for four times that text.
# Usage: bash bench/mbrola.sh BUILD_DIR   (an optimised build; ./build.sh bench uses one)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$build/bench-mbrola
mkdir -p "$work" "$work/config"
export AUDIRA_DATA=$build/share/audira AUDIRA_CONFIG=$work/config
tarla=$build/bin/tarla tarlambr=$build/bin/tarlambr voice=$build/share/audira/tarlatts/br4

# 1-3. Pitch, durations and joins over the sentences.
: > "$work/frases.pho"
while IFS= read -r sentence; do
  printf '%s\n' "$sentence" | "$tarla" --pho >> "$work/frases.pho"
  echo "#" >> "$work/frases.pho"
done < "$here/frases.txt"
for factor in 0.6 1.0 2.0; do
  perl -pe 'unless (/^[;#]/) { my @f = split; if (@f > 2) { $f[$_] = int($f[$_] * '"$factor"' + 0.5)
            for grep { $_ % 2 } 3 .. $#f; $_ = join(" ", @f) . "\n" } }' "$work/frases.pho" > "$work/pitch-$factor.pho"
  "$tarlambr" "$voice" "$work/pitch-$factor.pho" "$work/pitch-$factor.wav"
  read -r within median frames < <(/usr/bin/python3 "$here/mbrola_pitch.py" "$work/pitch-$factor.pho" "$work/pitch-$factor.wav")
  read -r asked made < <(perl -e '
    open my $p, "<", $ARGV[0] or die; my $ms = 0;
    while (<$p>) { s/;.*//; my @f = split; $ms += $f[1] if @f >= 2 }
    printf "%.3f %.3f\n", $ms / 1000, ((-s $ARGV[1]) - 44) / 32000;' "$work/pitch-$factor.pho" "$work/pitch-$factor.wav")
  printf 'pitch x%s: %s %% of %s voiced frames within 5 %% (target >= 90 %%), median error %s %%; %s s asked, %s s made\n' \
    "$factor" "$within" "$frames" "$median" "$asked" "$made"
done
read -r inside output ratio < <(/usr/bin/python3 "$here/mbrola_joins.py" "$voice" "$work"/pitch-*.wav)
printf 'joins: largest step %s in the output, %s inside the units (ratio %s, target <= 1)\n' "$output" "$inside" "$ratio"

# 4. Speed over a long text: sentences of words from the Brazilian word list.
awk 'NR % 23 == 0 && c < 4000 { printf "%s%s", $0, (++c % 12 ? " " : ".\n") }' /usr/share/dict/brazilian > "$work/text.txt"
for i in 1 2 3 4; do cat "$work/text.txt"; done > "$work/text-4x.txt"
"$tarla" --pho < "$work/text.txt" > "$work/text.pho"
"$tarla" --pho < "$work/text-4x.txt" > "$work/text-4x.pho"
cpu() {  # input command...: prints "cpu-seconds peak-KB" (best of 3 CPU times)
  local input=$1 best= rss t
  shift
  for run in 1 2 3; do
    /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" < "$input" > /dev/null 2>&1
    read -r t rss < <(perl -ane 'printf "%.3f %d\n", $F[0] + $F[1], $F[2]' "$work/time")
    if [ -z "$best" ] || perl -e "exit !($t < $best)"; then best=$t; fi
  done
  echo "$best $rss"
}
read -r ours rss1 < <(cpu /dev/null "$tarlambr" "$voice" "$work/text.pho" "$work/text.wav")
read -r _ rss4 < <(cpu /dev/null "$tarlambr" "$voice" "$work/text-4x.pho" "$work/text-4x.wav")
read -r front _ < <(cpu "$work/text.txt" "$tarla" --pho)
read -r theirs _ < <(cpu /dev/null espeak-ng -v pt-br -w "$work/espeak.wav" -f "$work/text.txt")
audio=$(perl -e 'printf "%.1f", ((-s $ARGV[0]) - 44) / 32000' "$work/text.wav")
espeak_audio=$(perl -e 'printf "%.1f", ((-s $ARGV[0]) - 44) / 44100' "$work/espeak.wav")
perl -e 'printf "speed: %s words, %s s of audio; tarlambr %.3f s CPU = %.0fx real time (target >= 200x); '\
'with tarla --pho %.3f s more: %.0fx\n", @ARGV[0..5]' \
  "$(wc -w < "$work/text.txt")" "$audio" "$ours" "$(perl -e "print $audio / ($ours > 0 ? $ours : 0.001)")" \
  "$front" "$(perl -e "print $audio / (($ours + $front) > 0 ? $ours + $front : 0.001)")"
perl -e 'printf "speed: espeak-ng -v pt-br -w %.3f s CPU for %s s of audio = %.0fx real time; tarlambr is %.1fx faster, tarla + tarlambr %.1fx\n", @ARGV' \
  "$theirs" "$espeak_audio" "$(perl -e "print $espeak_audio / ($theirs > 0 ? $theirs : 0.001)")" \
  "$(perl -e "print $theirs / ($ours > 0 ? $ours : 0.001)")" "$(perl -e "print $theirs / (($ours + $front) > 0 ? $ours + $front : 0.001)")"

# 5. Start-up.
read -r median slowest < <("$build/bin/mbrola_init_bench" "$voice" 50)
printf 'start-up: init_MBR median %s ms, slowest %s ms of 50 (target < 20 ms); voice %s bytes\n' \
  "$median" "$slowest" "$(stat -c %s "$voice")"

# 6. Memory.
printf 'memory: tarlambr peak RSS %s KB for %s words, %s KB for %s words\n' \
  "$rss1" "$(wc -w < "$work/text.txt")" "$rss4" "$(wc -w < "$work/text-4x.txt")"
