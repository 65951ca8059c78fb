#!/usr/bin/env bash
# Every pair of neighbouring phonemes that the front end produces, within words and across them,
# must be a unit of the voice: the pairs of `tarla -x` over a word list (eight words a line) and
# over sentences are synthesized once each by tarlambr with missing diphones reported as errors.
# Usage: voice_coverage.sh TARLA TARLAMBR VOICE WORD_LIST TEXT_FILE...
set -euo pipefail
tarla=$1 tarlambr=$2 voice=$3 words=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{ perl -ne 'chomp; push @w, $_; if (@w == 8) { print join(" ", @w), "\n"; @w = () }
            END { print join(" ", @w), "\n" if @w }' "$words"; cat "$@"; } | "$tarla" -x > "$work/phonemes.txt"

# Entries of the phoneme list: ";levels|token" comments and empty lines are not phonemes; '>' and
# the syllable mark (U+00A8) are markers; every pause "_x" reaches the voice as "_".
perl -ne '
  chomp; next if $_ eq "" || /^;/;
  s/\xc2\xa8//g; s/>//g; $_ = "_" if /^_/;
  $pairs{"$previous $_"} = 1 if defined $previous; $previous = $_;
  END { print "$_\n" for sort keys %pairs }' "$work/phonemes.txt" > "$work/pairs.txt"

count=$(wc -l < "$work/pairs.txt")
[ "$count" -gt 500 ] || { echo "only $count pairs: the front end gave too little" >&2; exit 1; }
awk '{ print $1 " 60 50 120"; print $2 " 60 50 120"; print "#" }' "$work/pairs.txt" > "$work/pairs.pho"
if ! "$tarlambr" "$voice" "$work/pairs.pho" "$work/pairs.wav" 2> "$work/missing.txt"; then
  sort -u "$work/missing.txt" >&2
  exit 1
fi
echo "$count pairs of neighbouring phonemes, every one a unit of the voice"
