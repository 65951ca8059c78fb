#!/usr/bin/env bash
# Speed of the own text-to-speech front end: `tarla --pho` (text to MBROLA lines) over 1 MB of
# Portuguese text against `espeak-ng -v pt-br -q -x` (text to phonemes) over the same text, in the
# same run. eSpeak NG needs about a minute of CPU for the whole megabyte, so by default it reads
# the first quarter of the text and its time is multiplied by four (TTS_SPEED_FULL=1 gives it the
# whole text). Peak memory of tarla is shown for 1 MB and 4 MB, to show it does not grow with the text.
# Usage: bash bench/tts_speed.sh BUILD_DIR   (an optimised build; ./build.sh bench uses one)
set -euo pipefail
build=${1:-build}
out=$build/bench-tts-speed
mkdir -p "$out"
tarla=$build/bin/tarla

# Deterministic text: sentences of words from the wbrazilian list, with numbers and punctuation.
make_text() {  # bytes file
  perl -e '
    srand(4711);
    my $size = shift;
    my @w = grep { /^[[:alpha:]\x80-\xff]+$/ } map { chomp; $_ } <STDIN>;
    my @numbers = (sub { int(rand(100)) }, sub { 1900 + int(rand(130)) },
                   sub { my $n = int(rand(999999)); 1 while $n =~ s/^(\d+)(\d{3})/$1.$2/; $n },
                   sub { int(rand(50)) . "," . int(rand(100)) }, sub { (1 + int(rand(30))) . "º" },
                   sub { int(rand(9)) . int(rand(10)) . int(rand(10)) . int(rand(10)) . "-" . int(rand(10000)) });
    my @ends = (".", ".", ".", "?", "!", "...");
    my $text = "";
    while (length($text) < $size) {
      my $n = 5 + int(rand(12));
      my @s;
      for my $i (1 .. $n) {
        my $word = rand() < 0.08 ? $numbers[int(rand(@numbers))]->() : $w[int(rand(@w))];
        $word .= (",", ";", ":")[int(rand(3))] if $i < $n && rand() < 0.1;
        push @s, $word;
      }
      $s[0] = ucfirst $s[0];
      $text .= join(" ", @s) . $ends[int(rand(@ends))] . (rand() < 0.2 ? "\n" : " ");
    }
    print substr($text, 0, $size), "\n";
  ' "$1" < /usr/share/dict/brazilian > "$2"
}
make_text 1048576 "$out/text-1mb.txt"
make_text 4194304 "$out/text-4mb.txt"

# Times are CPU seconds (user + system) from GNU time, steadier than wall time on a shared machine.
cpu() {  # output-file command...: prints "seconds peak-KB"
  local out=$1; shift
  /usr/bin/time -f "%U %S %M" -o "$out.time" "$@" > "$out"
  perl -ane 'printf "%.2f %d\n", $F[0] + $F[1], $F[2]' "$out.time"
}

best=
for run in 1 2 3; do
  read -r t rss1 < <(cpu "$out/tarla.pho" "$tarla" --pho < "$out/text-1mb.txt")
  if [ -z "$best" ] || perl -e "exit !($t < $best)"; then best=$t; fi
done
read -r _ rss4 < <(cpu "$out/tarla-4mb.pho" "$tarla" --pho < "$out/text-4mb.txt")

if [ "${TTS_SPEED_FULL:-0}" = 1 ]; then
  scale=1; cp "$out/text-1mb.txt" "$out/espeak-input.txt"
else
  scale=4; head -c 262144 "$out/text-1mb.txt" > "$out/espeak-input.txt"
fi
read -r slice _ < <(cpu "$out/espeak.txt" espeak-ng -v pt-br -q -x -f "$out/espeak-input.txt")
espeak=$(perl -e "printf '%.2f', $slice * $scale")

echo "tts speed: CPU seconds over 1 MB: tarla --pho ${best} s (best of 3), espeak-ng -v pt-br -q -x ${espeak} s$([ "$scale" = 1 ] || echo " (first 256 KB timed, x4)")"
perl -e "printf \"tts speed: tarla is %.0fx faster (target 50x)\n\", $espeak / ($best > 0 ? $best : 0.01)"
echo "tts memory: tarla peak RSS ${rss1} KB for 1 MB, ${rss4} KB for 4 MB of text"
