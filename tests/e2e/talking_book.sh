#!/usr/bin/env bash
# The talking book of a fixture book with headings on three levels, pages and notes, made by
# called runs with eSpeak NG and with the own engine: the text file stays as a run without the
# talking book writes it, the book passes the structural check, its audio files last what their
# SMIL files say, and Debian's daisy-player, driven in tmux, lists every heading at its level,
# plays the book to the end phrase by phrase, jumps to a page and writes its bookmark.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"

verdaisy="$BUILD/bin/verdaisy"
shim="$BUILD/lib/libdaisy_player_shim.so"
books="$work/books"
pack "$fixtures/falado" "$books/falado.epub"
"$livraud" "$books/falado.epub" "$work/so-texto.txt" </dev/null >/dev/null 2>&1

# daisy-player's world: a sound card listed, ALSA's default device recording each clip it plays
# into a file of its own (sox fills each clip's last period of 4096 frames with silence), and
# its settings and bookmarks in this home.
home="$work/home"
mkdir -p "$home/clips"
printf ' 0 [Null           ]: Null - Null device\n                      Null\n' > "$home/cards"
printf '#!/bin/sh\nexec cat > "%s/clips/$(date +%%s%%N).raw"\n' "$home" > "$home/gravar"
chmod +x "$home/gravar"
printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "| %s/gravar"\n  format "raw"\n}\n' \
  "$home" > "$home/.asoundrc"
# Each start of the player gets a tmux server of its own.
starts=0
dp() { tmux -L "dp$$-$starts" "$@"; }
trap 'dp kill-server 2>/dev/null; tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
player_screen() { dp capture-pane -p -t p; }
start_player() {  # start_player FOLDER [OPTIONS]: daisy-player on the book, its list shown
  rm -f "$home/clips/"*
  dp kill-server 2>/dev/null
  starts=$((starts + 1))
  dp -f /dev/null new-session -d -x 80 -y 25 -s p \
    "env HOME='$home' SHIM_CARDS='$home/cards' LD_PRELOAD='$shim' daisy-player -n -d default:alsa ${*:2} '$1'; echo FIM; sleep 600"
  for _ in $(seq 100); do player_screen | grep -q 'level: 1 of' && return 0; sleep 0.1; done
  player_screen; return 1
}
player_ended() {
  for _ in $(seq 300); do player_screen | grep -q '^FIM' && return 0; sleep 0.1; done
  player_screen; return 1
}

# The book's facts, from its own files: the headings as daisy-player lists them, ncc:totalTime in
# seconds, or the clips' lengths in reading order (samples at RATE), from page PAGE on.
facts() {  # facts FOLDER headings|total|clips [RATE [PAGE]]
  python3 - "$@" <<'PY'
import re, sys, math
folder, what = sys.argv[1], sys.argv[2]
ncc = open(f"{folder}/ncc.html", encoding="utf-8").read()
if what == "headings":
    for level, title in re.findall(r'<h([1-6])[^>]*><a [^>]*>([^<]*)</a>', ncc):
        print("  " + "   " * (int(level) - 1) + title.replace("&amp;", "&"))
elif what == "total":
    h, m, s = re.search(r'ncc:totalTime" content="([^"]*)"', ncc).group(1).split(":")
    print(int(h) * 3600 + int(m) * 60 + float(s))
else:
    smils = sorted(set(re.findall(r'href="([^"#]*\.smil)#', ncc)))
    start = None
    rate = int(sys.argv[3])
    if len(sys.argv) > 4:
        start = re.search(r'class="page-normal"[^>]*><a href="[^#]*#(t\d+)">' + sys.argv[4] + '<', ncc).group(1)
    playing = start is None
    for smil in smils:
        text = open(f"{folder}/{smil}", encoding="utf-8").read()
        for tid, begin, end in re.findall(r'<text [^>]*id="(t\d+)"/>\s*<audio [^>]*clip-begin="npt=([\d.]+)s" clip-end="npt=([\d.]+)s"', text):
            playing = playing or tid == start
            if playing:
                print(round((float(end) - float(begin)) * rate))
PY
}

# The clips daisy-player played match the book's clips from the first (or from a page on):
# one recording per clip, each the clip's length to within two periods of 4096 frames (sox cuts
# the clip from the MP3 frames around it and fills its last period with silence).
played_matches() {  # played_matches FOLDER RATE [PAGE]
  local played
  played=$(ls "$home/clips" | sort -n | while read -r f; do echo $(( $(stat -c %s "$home/clips/$f") / 2 )); done)
  python3 - "$(facts "$1" clips "$2" "${@:3}")" "$played" "$2" <<'PY'
import sys
expected = [int(x) for x in sys.argv[1].split()]
played = [int(x) for x in sys.argv[2].split()]
rate, period = int(sys.argv[3]), 4096
if len(expected) != len(played):
    sys.exit(f"{len(played)} clips played, {len(expected)} in the book")
bad = [(e, p) for e, p in zip(expected, played) if abs(p - e) > 2 * period]
if bad:
    sys.exit(f"clips played at other lengths than the book's: {bad[:3]}")
PY
}

for voice in espeak own; do
  if [ $voice = espeak ]; then kind=54; rate=22050; narrator='eSpeak NG'; else kind=3; rate=16000; narrator=tarla; fi
  printf '[TRADUTOR]\nSAIDADEAUDIO=arquivo:%s/som.wav\nSAPI=S\n[SERVFALA]\nTIPOSAPI=%s\nVOZ=1\n[AUDIRA]\nTEMPOESPERAPROGVOLTAR=0\n' \
    "$work" "$kind" > "$work/config/Audira.ini"
  out=$("$livraud" --falado "$books/falado.epub" "$work/$voice.txt" </dev/null 2>&1); rc=$?
  book="$work/${voice}_falado"
  check "$voice: converted with the talking book" test "$rc" -eq 0
  check "$voice: the text file is the one a run without it writes" cmp -s "$work/$voice.txt" "$work/so-texto.txt"
  check "$voice: where the talking book went" grep -q "^$book\$" <<<"$out"
  check "$voice: nothing left beside it" test -z "$(ls -d "$book".parcial-* 2>/dev/null)"
  problems=$("$verdaisy" "$book"); rc=$?
  check "$voice: the structural check passes" test "$rc" -eq 0 -a -z "$problems"
  [ -n "$problems" ] && echo "$problems"
  check "$voice: the narrator is the voice" grep -q "ncc:narrator\" content=\"$narrator" "$book/ncc.html"
  check "$voice: MP3 at the voice's rate" \
    test "$(ffprobe -v error -show_entries stream=sample_rate,channels -of csv=p=0 "$book/s0002.mp3")" = "$rate,1"
  for smil in "$book"/*.smil; do
    mp3="${smil%.smil}.mp3"
    duration=$(sed -n 's/.*<seq dur="\([0-9.]*\)s".*/\1/p' "$smil")
    decoded=$(ffmpeg -v error -i "$mp3" -f s16le -ac 1 - | wc -c)
    check "$voice: $(basename "$mp3") decodes to its SMIL's $duration s" \
      python3 -c "import sys; sys.exit(abs($duration - $decoded / 2 / $rate) > 0.02)"
  done
  check "$voice: the playlist names the audio in order" \
    test "$(grep -v '^#' "$book/${voice}_falado.m3u" | tr '\n' ' ')" = "$(cd "$book" && ls s*.mp3 | tr '\n' ' ')"

  # daisy-player lists every heading at its level and plays the whole book.
  check "$voice: daisy-player opens the book" start_player "$book" -i
  screen_now=$(player_screen)
  while IFS= read -r heading; do
    check "$voice: daisy-player lists '$heading'" grep -qF -- "$heading " <<<"$screen_now"
  done < <(facts "$book" headings)
  check "$voice: three levels" grep -q 'level: 1 of 3' <<<"$screen_now"
  check "$voice: three pages" grep -q '3 pages' <<<"$screen_now"
  dp send-keys -t p Enter
  check "$voice: played to the end" player_ended
  check "$voice: every clip played at its length" played_matches "$book" "$rate"
  total=$(facts "$book" total)
  played=$(cat "$home/clips/"* | wc -c)
  count=$(ls "$home/clips" | wc -l)
  check "$voice: played length within 1% of ncc:totalTime, less sox's period filling" python3 -c "
p = $played / 2 / $rate; fill = $count * 4096 / $rate
import sys; sys.exit(not (p - fill) * 0.99 <= $total <= p * 1.01)"

  # A jump to page 3 plays from there to the end; q writes the bookmark.
  check "$voice: daisy-player opens the book again" start_player "$book" -i
  dp send-keys -t p G
  sleep 0.3
  dp send-keys -t p 3 Enter
  check "$voice: played from page 3 to the end" player_ended
  check "$voice: page 3's clips played" played_matches "$book" "$rate" 3
  rm -f "$home/.daisy-player/Viagem ao Sertão"
  check "$voice: daisy-player opens the book to quit" start_player "$book" -i
  dp send-keys -t p Down q
  check "$voice: quits on q" player_ended
  check "$voice: bookmark written on quit" grep -q 'bookmark' "$home/.daisy-player/Viagem ao Sertão"
done

# Speech Dispatcher cannot hand its audio over: said so, and eSpeak NG reads the book. A killed
# run's partial folder is cleared by the next run, and an old book is replaced whole.
printf '[TRADUTOR]\nSAIDADEAUDIO=silencio\nSAPI=S\n[SERVFALA]\nTIPOSAPI=4\n[AUDIRA]\nTEMPOESPERAPROGVOLTAR=0\n' \
  > "$work/config/Audira.ini"
mkdir -p "$work/espeak_falado.parcial-AbC123"
touch "$work/espeak_falado/antigo.txt"
out=$("$livraud" --falado "$books/falado.epub" "$work/espeak.txt" </dev/null 2>&1); rc=$?
check "speech dispatcher: converted" test "$rc" -eq 0
check "speech dispatcher: said unable" grep -q 'não grava áudio' <<<"$out"
check "speech dispatcher: eSpeak NG reads instead" grep -q 'ncc:narrator" content="eSpeak NG' "$work/espeak_falado/ncc.html"
check "a killed run's partial folder cleared" test ! -e "$work/espeak_falado.parcial-AbC123"
check "the old book replaced whole" test ! -e "$work/espeak_falado/antigo.txt"
check "the new book sound" "$verdaisy" "$work/espeak_falado"

finish
