#!/usr/bin/env bash
# The tarla command speaking through the own engine: a paragraph into a WAVE file, left in the
# build folder for a person to play, the same samples on the capture output of the wave output,
# and each input line spoken as one text.
# Usage: tarla_command.sh TARLA TARLAMBR PARAGRAPH_FILE WAVE_FILE
set -uo pipefail
tarla=$1 tarlambr=$2 paragraph=$3 wave=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$(dirname "$wave")"
export AUDIRA_CONFIG="$work/config" AUDIRA_SYSTEM="$work/system"
printf '[TRADUTOR]\nSAIDADEAUDIO=arquivo:%s/som.wav\n' "$work" > "$work/config/Audira.ini"

failures=0
check() {  # check NAME COMMAND...
  "${@:2}" || { echo "FAIL: $1"; failures=$((failures + 1)); }
}
fails_with() {  # fails_with STATUS REASON TARLA-ARGUMENTS...: that status, the reason on stderr
  local status=$1 reason=$2
  "$tarla" "${@:3}" 2> "$work/err"
  [ $? -eq "$status" ] && grep -qF -- "$reason" "$work/err"
}

# wave_facts FILE: "rate channels bits declared-bytes data-bytes rms" of a 44-byte-header WAVE.
wave_facts() {
  perl -e '
    open my $w, "<:raw", $ARGV[0] or die "$ARGV[0]: $!"; local $/; my $b = <$w>;
    my ($riff, $size, $wave, $fmt, $fmt_size, $pcm, $ch, $rate, $byte_rate, $align, $bits, $data, $len) =
      unpack("a4 V a4 a4 V v v V V v v a4 V", $b);
    die "not a PCM WAVE\n" unless $riff eq "RIFF" && $wave eq "WAVE" && $fmt eq "fmt " && $pcm == 1
      && $data eq "data" && $size == $len + 36 && $byte_rate == $rate * $align;
    my @s = unpack("s<*", substr($b, 44)); my $sum = 0; $sum += $_ * $_ for @s;
    printf "%d %d %d %d %d %.3f\n", $rate, $ch, $bits, $len, length($b) - 44, @s ? sqrt($sum / @s) / 32768 : 0;
  ' "$1"
}
milliseconds() { perl -ne 's/;.*//; @f = split; $ms += $f[1] if @f >= 2; END { print $ms + 0 }' "$1"; }
samples_of() { tail -c +45 "$1"; }

# 1. The paragraph into the file a person plays: as long as its phones, and not silent.
"$tarla" -w "$wave" < "$paragraph"; rc=$?
check "-w: status 0" test "$rc" -eq 0
"$tarla" --pho < "$paragraph" > "$work/paragrafo.pho"
read -r rate channels bits declared bytes rms < <(wave_facts "$wave")
ms=$(milliseconds "$work/paragrafo.pho")
echo "$wave: $((bytes / 2)) samples at $rate Hz, phones of $ms ms, RMS $rms"
check "-w: 16000 Hz 16-bit mono" test "$rate $channels $bits" = "16000 1 16"
check "-w: header fixed at close" test "$declared" -eq "$bytes"
check "-w: as long as its phones" test "$(( bytes / 2 - ms * 16 ))" -ge -1 -a "$(( bytes / 2 - ms * 16 ))" -le 1
check "-w: longer than 5 s" test "$ms" -gt 5000
check "-w: not silent" perl -e "exit !($rms > 0.02)"
"$tarlambr" br4 "$work/paragrafo.pho" "$work/tarlambr.wav"
check "-w: the samples of the lines --pho prints" cmp -s <(samples_of "$wave") <(samples_of "$work/tarlambr.wav")

# 2. No output option: the same samples through the wave output (a last short block is padded).
"$tarla" < "$paragraph"; rc=$?
check "play: status 0" test "$rc" -eq 0
check "play: opened at the engine's format" grep -qx 'open 16000 16 1' "$work/som.wav.log"
check "play: closed at the end" test "$(tail -1 "$work/som.wav.log")" = close
check "play: nothing dropped" bash -c '! grep -q "^drop" "$0"' "$work/som.wav.log"
check "play: the file's samples" cmp -s <(samples_of "$wave") <(samples_of "$work/som.wav" | head -c "$bytes")

# 3. Every input line is one text: a sentence end inside a line does not start a new one.
pho() { printf "$1" | "$tarla" --pho; }
check "lines are spoken apart" test "$(pho 'Bom dia. Como vai?\nTudo bem.\n')" = \
  "$(pho 'Bom dia. Como vai?\n')"$'\n'"$(pho 'Tudo bem.\n')"
check "a sentence end inside a line starts no new text" test "$(pho 'Bom dia. Como vai?\n')" != \
  "$(pho 'Bom dia.\nComo vai?\n')"
check "the arguments are one text" test "$("$tarla" --pho Bom dia. Como vai?)" = "$(pho 'Bom dia. Como vai?')"

# 4. Failures: status 1 with a reason for what cannot be opened, 2 for a bad option.
check "unwritable file" fails_with 1 "$work/nenhuma/x.wav" -w "$work/nenhuma/x.wav" Oi
check "-w without a name" fails_with 2 "-w needs a file name" -w
printf '[TARLATTS]\nMBROLA_DB=nenhuma\n' >> "$work/config/Audira.ini"
check "missing voice" fails_with 1 "voice nenhuma" -w "$work/y.wav" Oi
# ALSA's default device on a card that is not there: said, and status 1.
mkdir -p "$work/config-alsa"
printf 'pcm.!default { type hw card 99 }\n' > "$work/asound.conf"
no_device() {
  AUDIRA_CONFIG="$work/config-alsa" ALSA_CONFIG_PATH="$work/asound.conf" fails_with 1 \
    'no sound device could be opened (ALSA "default")' Oi
}
check "no sound device" no_device

[ "$failures" -eq 0 ]
