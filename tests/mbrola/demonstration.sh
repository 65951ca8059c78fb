#!/usr/bin/env bash
# A paragraph read by the own engine's front end and synthesizer, left in the build folder for a
# person to listen to; it must last as long as its phoneme lines say and must not be silent.
# Usage: demonstration.sh TARLA TARLAMBR VOICE TEXT_FILE WAVE_FILE
set -euo pipefail
tarla=$1 tarlambr=$2 voice=$3 text=$4 wave=$5
pho=${wave%.wav}.pho
"$tarla" --pho < "$text" > "$pho"
"$tarlambr" "$voice" "$pho" "$wave"
perl -e '
  my ($pho, $wave) = @ARGV;
  open my $p, "<", $pho or die; my $ms = 0;
  while (<$p>) { s/;.*//; my @f = split; $ms += $f[1] if @f >= 2 }
  open my $w, "<:raw", $wave or die; local $/; my $bytes = <$w>;
  my @s = unpack("s<*", substr($bytes, 44));
  my $sum = 0; $sum += $_ * $_ for @s;
  my $rms = sqrt($sum / @s) / 32768;
  printf "%.2f s of speech, %.2f s of phones, RMS %.3f: %s\n", @s / 16000, $ms / 1000, $rms, $wave;
  exit(abs(@s - $ms * 16) <= 1 && $rms > 0.02 ? 0 : 1);' "$pho" "$wave"
