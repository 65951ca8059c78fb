#!/usr/bin/env bash
# Pronunciation of the own front end against eSpeak NG's Brazilian Portuguese voice: a fixed random
# sample of 5000 words of the wbrazilian list goes through `tarla -x` and `espeak-ng -v pt-br -q -x`;
# eSpeak's phonemes are mapped onto our inventory (bench/pronunciation_map.txt) and the script
# reports the share of words whose phoneme strings agree and whose stressed syllable agrees, the
# agreement per phoneme, and the quality of stressed e and o (open and closed counted apart).
# Usage: bash bench/pronunciation.sh BUILD_DIR [SAMPLE_SIZE]
set -euo pipefail
build=${1:-build}
size=${2:-5000}
here=$(cd "$(dirname "$0")" && pwd)
out=$build/bench-pronunciation
mkdir -p "$out"

# Fixed sample: perl's generator (drand48) gives the same shuffle everywhere for one seed.
perl -e 'srand(20240611); my @w = grep { /^[[:alpha:]\x80-\xff]+$/ } map { chomp; $_ } <STDIN>;
         for (my $i = $#w; $i > 0; --$i) { my $j = int(rand($i + 1)); @w[$i, $j] = @w[$j, $i]; }
         print "$_\n" for @w[0 .. '"$size"' - 1];' < /usr/share/dict/brazilian > "$out/words.txt"

"$build/bin/tarla" -x < "$out/words.txt" > "$out/tarla.txt"
# One sentence a word, so that eSpeak NG answers with one line a word.
sed "s/$/./" "$out/words.txt" | espeak-ng -v pt-br -q -x > "$out/espeak.txt"

perl -I"$here" -MEspeakPhonemes - "$here/pronunciation_map.txt" "$out" <<'PERL'
use strict; use warnings;
my ($mapfile, $out) = @ARGV;
load_map($mapfile);

sub slurp { open my $f, '<', $_[0] or die "$_[0]: $!"; local $/; my $t = <$f>; return $t; }
my @words = split /\n/, slurp("$out/words.txt");
my @espeak = split /\n/, slurp("$out/espeak.txt");
die "eSpeak gave " . scalar(@espeak) . " lines for " . scalar(@words) . " words\n" if @espeak != @words;

# Our transcriptions: one utterance per word, each opened by the comment of its leading boundary.
my @ours;
for my $block (split /^;\d\d\d\|\n/m, slurp("$out/tarla.txt")) {
  next if $block eq '';
  my @phonemes;
  for my $entry (split /\n/, $block) {
    next if $entry eq '' || $entry =~ /^[;_]/;
    $entry =~ s/\xc2\xa8//g;
    push @phonemes, $entry;
  }
  push @ours, [@phonemes];
}
die "tarla gave " . scalar(@ours) . " words for " . scalar(@words) . "\n" if @ours != @words;

my ($same, $stressSame) = (0, 0);
# Per phoneme of eSpeak NG's reading, in words whose two readings have as many phonemes: how often
# ours is the same one (e and eh, o and oh are different phonemes); and the quality of stressed
# e and o wherever both readings stress the same vowel of that letter.
my (%classTotal, %classSame, %qualityTotal, %qualitySame);
sub stressed_name { for (@_) { return $1 if /^>(.*)$/ } return ''; }
open my $diff, '>', "$out/disagreements.txt" or die;
print $diff "# word\ttarla\teSpeak NG mapped\teSpeak NG\tdiffers in\n";
for my $k (0 .. $#words) {
  my @theirs = espeak_phonemes($espeak[$k]);
  my @mine = @{$ours[$k]};
  my $phon = plain(@mine) eq plain(@theirs);
  my $str = stress_of(@mine) == stress_of(@theirs);
  ++$same if $phon; ++$stressSame if $str;
  my @a = split / /, plain(@mine); my @b = split / /, plain(@theirs);
  if (@a == @b) {
    for my $i (0 .. $#b) { ++$classTotal{$b[$i]}; ++$classSame{$b[$i]} if $a[$i] eq $b[$i]; }
  }
  my ($q, $w) = (stressed_name(@theirs), stressed_name(@mine));
  if ($str && $q =~ /^(e|eh|o|oh)$/ && $w =~ /^(e|eh|o|oh)$/ && substr($q, 0, 1) eq substr($w, 0, 1)) {
    ++$qualityTotal{$q}; ++$qualitySame{$q} if $q eq $w;
  }
  next if $phon && $str;
  my $what = join '+', ($phon ? () : 'phonemes'), ($str ? () : 'stress');
  print $diff join("\t", $words[$k], "@mine", "@theirs", $espeak[$k], $what), "\n";
}
my $n = @words;
printf "pronunciation: %d words, phonemes agree %.1f%% (target 90), stressed syllable agrees %.1f%% (target 97)\n",
  $n, 100 * $same / $n, 100 * $stressSame / $n;
for my $q (qw(e eh o oh)) {
  next unless $qualityTotal{$q};
  printf "stressed %s (eSpeak NG): ours the same in %.1f%% of %d words\n", $q, 100 * ($qualitySame{$q} // 0) / $qualityTotal{$q}, $qualityTotal{$q};
}
print "per phoneme (eSpeak NG's, in words of as many phonemes): ",
  join(', ', map { sprintf "%s %.1f%%", $_, 100 * ($classSame{$_} // 0) / $classTotal{$_} }
             sort { $classTotal{$b} <=> $classTotal{$a} } keys %classTotal), "\n";
print "disagreements: $out/disagreements.txt\n";
PERL
