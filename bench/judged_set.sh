#!/usr/bin/env bash
# The judged set read by the own engine and by eSpeak NG's Brazilian voice, in one run:
#  - book sentences (tests/tts/judged/frases.txt): the own engine is right when `tarla -n` gives
#    the words written beside the sentence; eSpeak NG is right when its phonemes for the
#    sentence (`espeak-ng -v pt-br -q -x`) are those it gives for the written-out words, stress
#    marks, blanks and pauses left out (a reading it says otherwise but rightly counts against
#    it, so its figure is an upper bound: bench-judged/misreadings.txt shows each);
#  - common words with a stressed e or o (tests/tts/judged/vogais_tonicas.txt): right when the
#    stressed vowel has the quality written beside the word (`tarla -x`, and eSpeak NG's first
#    vowel after its stress mark);
#  - words whose reading the letters alone do not settle (tests/tts/judged/pronuncia.txt): right
#    when the phonemes (`tarla -x`; eSpeak NG's `-x` mapped onto our names by
#    bench/pronunciation_map.txt) are those written beside the word and the same syllable is
#    stressed; both are judged alike, the marks of unstressed final i/u, final r and final s
#    (i2, u2, r2, s2) counted as the plain phoneme, since eSpeak NG's names do not tell them.
# Prints, per group, how many each reads otherwise; the misreadings go to BUILD/bench-judged/.
# Usage: bash bench/judged_set.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
judged=$here/../tests/tts/judged
out=$build/bench-judged
mkdir -p "$out/config"
export AUDIRA_DATA=$build/share/audira AUDIRA_CONFIG=$out/config
tarla=$build/bin/tarla

grep -v '^#' "$judged/frases.txt" | grep -F ' => ' | sed 's/ => .*//' > "$out/texts"
grep -v '^#' "$judged/frases.txt" | grep -F ' => ' | sed 's/.* => //' > "$out/readings"
"$tarla" -n < "$out/texts" > "$out/tarla-n"
# One line a text: eSpeak NG's clauses of one text are joined.
espeak_lines() { while IFS= read -r line; do printf '%s\n' "$line" | espeak-ng -v pt-br -q -x | tr '\n' ' '; echo; done; }
espeak_lines < "$out/texts" > "$out/espeak-texts"
# "catorze" is as right as "quatorze", which eSpeak NG says for 14.
sed 's/quatorze/catorze/g' "$out/readings" | espeak_lines > "$out/espeak-readings"
grep -v '^#' "$judged/vogais_tonicas.txt" | cut -d' ' -f1 > "$out/words"
"$tarla" -x < "$out/words" > "$out/tarla-x"
sed 's/$/./' "$out/words" | espeak-ng -v pt-br -q -x > "$out/espeak-words"
grep -v '^#' "$judged/pronuncia.txt" | sed 's/ => .*//' > "$out/pronounced"
"$tarla" -x < "$out/pronounced" > "$out/tarla-pronounced"
sed 's/$/./' "$out/pronounced" | espeak-ng -v pt-br -q -x > "$out/espeak-pronounced"

perl -I"$here" -MEspeakPhonemes - "$judged" "$out" "$here/pronunciation_map.txt" <<'PERL'
use strict; use warnings; use utf8;
my ($judged, $out, $mapfile) = @ARGV;
sub lines { open my $f, '<:encoding(UTF-8)', $_[0] or die "$_[0]: $!"; my @l = <$f>; chomp @l; return @l; }
sub words { my $t = lc shift; my @w = $t =~ /(\p{L}+(?:-\p{L}+)*)/g; return join ' ', @w; }
sub phones { my $t = shift; $t =~ s/[',_:;!?.\s]//g; return $t; }

my (@groups, %total, %own, %espeak);
my @texts = lines("$out/texts"); my @readings = lines("$out/readings");
my @ownN = lines("$out/tarla-n"); my @esT = lines("$out/espeak-texts"); my @esR = lines("$out/espeak-readings");
my ($group, $i) = ('', 0);
open my $miss, '>:encoding(UTF-8)', "$out/misreadings.txt" or die;
for my $line (lines("$judged/frases.txt")) {
  next if $line =~ /^#/;
  if ($line =~ /^\[(.*)\]$/) { $group = $1; push @groups, $group; next; }
  next unless $line =~ / => /;
  $total{$group}++;
  if (words($ownN[$i]) ne words($readings[$i])) { $own{$group}++; print $miss "own: $texts[$i] -> $ownN[$i]\n"; }
  if (phones($esT[$i]) ne phones($esR[$i])) { $espeak{$group}++; print $miss "espeak: $texts[$i] -> $esT[$i]\n"; }
  $i++;
}
die "tarla -n gave " . scalar(@ownN) . " lines for $i sentences\n" if @ownN != $i;

my %phoneme = ('ê' => 'e', 'é' => 'eh', 'ô' => 'o', 'ó' => 'oh');
my %espeakVowel = ('e' => 'e', 'E' => 'eh', 'o' => 'o', 'O' => 'oh');
my @words = grep { !/^#/ } lines("$judged/vogais_tonicas.txt");
my @esW = lines("$out/espeak-words");
my @ownStressed;
for my $entry (lines("$out/tarla-x")) {
  if ($entry =~ /^;\d\d\d\|$/) { push @ownStressed, ''; next; }
  $ownStressed[-1] = $1 if $entry =~ /^>(?:¨)?(\w+)/;
}
my $g = 'vogal tônica aberta ou fechada';
push @groups, $g;
for my $k (0 .. $#words) {
  my ($word, $quality) = split / /, $words[$k];
  $total{$g}++;
  my $want = $phoneme{$quality};
  if (($ownStressed[$k] // '') ne $want) { $own{$g}++; print $miss "own: $word -> " . ($ownStressed[$k] // '') . "\n"; }
  my ($v) = $esW[$k] =~ /'[^aAeEiIoOuU&y@]*([aAeEiIoOuU&y@])/;
  my $got = defined $v && exists $espeakVowel{$v} ? $espeakVowel{$v} : ($v // '');
  if ($got ne $want) { $espeak{$g}++; print $miss "espeak: $word -> $esW[$k]\n"; }
}

# Each word's phonemes from `tarla -x`: an utterance opens with the comment of its boundary.
my @ownWords;
for my $entry (lines("$out/tarla-pronounced")) {
  if ($entry =~ /^;\d\d\d\|$/) { push @ownWords, []; next; }
  next if $entry eq '' || $entry =~ /^[;_]/;
  $entry =~ s/¨//g;
  push @{$ownWords[-1]}, $entry;
}
load_map($mapfile);
sub folded { my $p = plain(@_); $p =~ s/\b([iur])2\b/$1/g; return $p; }
sub reads_as { my ($got, $want) = @_; return folded(@$got) eq folded(@$want) && stress_of(@$got) == stress_of(@$want); }
my $p = 'pronúncia';
push @groups, $p;
my @esP = lines("$out/espeak-pronounced");
my $k = 0;
for my $line (grep { !/^#/ } lines("$judged/pronuncia.txt")) {
  my ($word, $written) = split / => /, $line;
  my @want = split / /, $written;
  $total{$p}++;
  my @mine = @{$ownWords[$k] // []};
  if (!reads_as(\@mine, \@want)) { $own{$p}++; print $miss "own: $word -> @mine (written @want)\n"; }
  my @theirs = espeak_phonemes($esP[$k] // '');
  if (!reads_as(\@theirs, \@want)) { $espeak{$p}++; print $miss "espeak: $word -> @theirs ($esP[$k]) (written @want)\n"; }
  $k++;
}
die "tarla -x gave " . scalar(@ownWords) . " words for $k\n" if @ownWords != $k;
die "espeak-ng gave " . scalar(@esP) . " lines for $k words\n" if @esP != $k;
binmode STDOUT, ':encoding(UTF-8)';
for my $name (@groups) {
  printf "%s: own engine wrong %d of %d, eSpeak NG wrong %d of %d\n", $name, $own{$name} // 0,
    $total{$name}, $espeak{$name} // 0, $total{$name};
}
PERL
