#!/usr/bin/env bash
# The judged book sentences spoken by the own engine into a WAVE file left in the build folder
# for a person to play: one text a sentence, all of them heard.
# Usage: judged_sentences_wave.sh TARLA SENTENCES_FILE WAVE_FILE
set -euo pipefail
tarla=$1 sentences=$2 wave=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$(dirname "$wave")"
export AUDIRA_CONFIG="$work/config" AUDIRA_SYSTEM="$work/system"
grep -F ' => ' "$sentences" | sed 's/ => .*//' > "$work/texts"
"$tarla" -w "$wave" < "$work/texts"
"$tarla" --pho < "$work/texts" > "$work/texts.pho"
ms=$(perl -ne 's/;.*//; @f = split; $ms += $f[1] if @f >= 2; END { print $ms + 0 }' "$work/texts.pho")
samples=$(( ($(stat -c %s "$wave") - 44) / 2 ))
echo "$wave: $(wc -l < "$work/texts") sentences, $samples samples, phones of $ms ms"
# Every sentence's phones are in the file: its length is theirs, to a sample.
[ "$(( samples - ms * 16 ))" -ge -1 ] && [ "$(( samples - ms * 16 ))" -le 1 ] && [ "$ms" -gt 60000 ]
