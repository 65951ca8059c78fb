# eSpeak NG's phoneme mnemonics (`espeak-ng -x`) read into the own voice's inventory, by the map of
# bench/pronunciation_map.txt, and the stressed syllable of a phoneme list.
package EspeakPhonemes;
use strict; use warnings;
use Exporter 'import';
our @EXPORT = qw(load_map espeak_phonemes stress_of plain %vowel);

our %vowel = map { $_ => 1 } qw(a a2 e eh i o oh u i2 u2 an en in on un);
my %map; my $longest = 0;

sub load_map {
  my ($mapfile) = @_;
  open my $m, '<', $mapfile or die "$mapfile: $!";
  while (<$m>) {
    chomp; next if /^#/ || $_ eq '';
    my ($from, $to) = split /\t/, $_, 2;
    $map{$from} = defined $to ? $to : '';
    $longest = length $from if length $from > $longest;
  }
}

# Our phonemes for eSpeak NG's mnemonics of one word, ">" before the stressed vowel.
sub espeak_phonemes {
  my ($text) = @_;
  $text =~ s/^\s+|\s+$//g;
  $text =~ tr/#//d;  # eSpeak's variant mark after a phoneme
  my @result; my $stress = 0; my $i = 0;
  while ($i < length $text) {
    my $c = substr($text, $i, 1);
    if ($c eq "'") { $stress = 1; ++$i; next; }
    if ($c eq ',' || $c eq ' ') { ++$i; next; }
    my $len;
    for ($len = $longest; $len > 0; --$len) { last if exists $map{substr($text, $i, $len)}; }
    if ($len == 0) { push @result, "?$c"; ++$i; next; }
    for my $p (split / /, $map{substr($text, $i, $len)}) {
      if ($stress && $vowel{$p}) { $p = ">$p"; $stress = 0; }
      push @result, $p;
    }
    $i += $len;
  }
  # A final nasal e (-em, -ens) is the nasal diphthong, written by eSpeak NG like any nasal e.
  my $s = @result && $result[-1] eq 's' ? 1 : 0;
  splice(@result, @result - $s, 0, 'y') if @result > $s && $result[-1 - $s] =~ /^>?en$/;
  return @result;
}

# Stressed syllable = ordinal of the marked vowel; a mark on the glide of a falling diphthong
# (pai, -eia) stresses the vowel before it; a word of one vowel needs no mark.
sub stress_of {
  my $marked = -1; my $vowels = 0;
  for (@_) {
    my $p = $_; my $m = $p =~ s/^>//;
    if ($vowel{$p}) { $marked = $vowels if $m; ++$vowels; }
    elsif ($m && $vowels > 0) { $marked = $vowels - 1; }
  }
  return $marked >= 0 ? $marked : ($vowels == 1 ? 0 : -1);
}

# The phonemes without the stress mark, a word-final s as any s.
sub plain { my @p = map { my $x = $_; $x =~ s/^>//; $x =~ s/^s2$/s/; $x } @_; return join ' ', @p; }

1;
