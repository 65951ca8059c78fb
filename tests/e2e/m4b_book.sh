#!/usr/bin/env bash
# The talking book as an M4B audiobook, alone and beside the DAISY book from the same run: a
# chapter per contents entry with its title, starting where the DAISY book's section starts,
# the whole as long as the DAISY book, title, author and cover tags; the forms chosen by the
# setting and by the option, which wins; unknown forms refused with nothing written; Esc while
# it is made leaves the old one whole and nothing else.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"

books="$work/books"
pack "$fixtures/falado" "$books/falado.epub"
# The same book with a cover image: a PNG marked as the cover image, a JPEG named by a meta element.
cover_book() {  # cover_book NAME IMAGE ITEM_ATTRIBUTES META
  cp -r "$fixtures/falado" "$work/$1"
  ffmpeg -v error -f lavfi -i color=c=red:s=24x16 -frames:v 1 "$work/$1/OEBPS/$2"
  sed -i "s|<manifest>|<manifest><item id=\"capa\" href=\"$2\" $3/>|; s|</metadata>|$4</metadata>|" "$work/$1/OEBPS/content.opf"
  pack "$work/$1" "$books/$1.epub"
}
cover_book capa capa.png 'media-type="image/png" properties="cover-image"' ''
cover_book capajpg capa.jpg 'media-type="image/jpeg"' '<meta name="cover" content="capa"/>'

contents=$'Parte um: a partida\nCap\u00edtulo 1: a estrada\nO primeiro dia\nCap\u00edtulo 2: o rio\nParte dois: a chegada'
probe() { ffprobe -v error "${@:2}" -of default=nw=1:nk=1 "$1"; }
seconds() { awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }' <<<"$1"; }
within() { python3 -c "import sys; sys.exit(abs($1 - $2) > $3)"; }
forms_setting() {
  printf '[TRADUTOR]\nSAIDADEAUDIO=arquivo:%s/som.wav\n[AUDIRA]\nTEMPOESPERAPROGVOLTAR=0\n[LIVRAUD]\nFORMATOSFALADO=%s\n' \
    "$work" "$1" > "$work/config/Audira.ini"
}
leftovers() { ls -d "$work"/*.parcial-* "$work"/tmp/* 2>/dev/null; }

# Both forms from one run.
out=$("$livraud" --formatos daisy,M4B "$books/falado.epub" "$work/ambos.txt" </dev/null 2>&1); rc=$?
m4b="$work/ambos_falado.m4b"
check "both forms: made" test "$rc" -eq 0 -a -d "$work/ambos_falado" -a -f "$m4b"
check "both forms: where they went" grep -q "^$m4b\$" <<<"$out"
check "both forms: nothing left behind" test -z "$(leftovers)"
check "AAC audio" test "$(probe "$m4b" -select_streams a -show_entries stream=codec_name)" = aac
check "a chapter per contents entry, with its title" \
  test "$(probe "$m4b" -show_entries chapter_tags=title)" = "$contents"
check "title and author tags" \
  test "$(probe "$m4b" -show_entries format_tags=title,artist | sort | tr '\n' '|')" = "Helena Prado|Viagem ao Sert$(printf '\u00e3')o|"
total=$(seconds "$(sed -n 's/.*ncc:totalTime" content="\([0-9:.]*\)".*/\1/p' "$work/ambos_falado/ncc.html")")
duration=$(probe "$m4b" -show_entries format=duration)
check "as long as the DAISY book, within 1%: $duration s for $total s" within "$duration" "$total" "$total / 100"
# A chapter starts where its section's SMIL file starts: the first with the book's title before it.
starts=$(probe "$m4b" -show_entries chapter=start_time | tr '\n' ' ')
sections=$(for smil in "$work/ambos_falado"/s*.smil; do sed -n 's/.*<seq dur="\([0-9.]*\)s".*/\1/p' "$smil"; done |
  awk '{ print t; t += $1 }' | sed 1d | tr '\n' ' ')
check "chapters start with their sections ($starts)" python3 -c "
import sys
got = [float(x) for x in '$starts'.split()]; want = [0.0] + [float(x) for x in '$sections'.split()][1:]
sys.exit(len(got) != len(want) or any(abs(a - b) > 0.05 for a, b in zip(got, want)))"
check "no cover art without a cover" test -z "$(probe "$m4b" -select_streams v -show_entries stream=codec_name)"

# The setting alone asks for the audiobook; an older one is replaced.
printf 'antigo' > "$work/capa_falado.m4b"
forms_setting ' m4b '

"$livraud" --falado "$books/capa.epub" "$work/capa.txt" </dev/null >/dev/null 2>&1; rc=$?
check "setting: the audiobook alone" test "$rc" -eq 0 -a -f "$work/capa_falado.m4b" -a ! -e "$work/capa_falado"
check "setting: nothing left behind" test -z "$(leftovers)"
check "the old audiobook replaced" test "$(probe "$work/capa_falado.m4b" -show_entries chapter_tags=title)" = "$contents"
"$livraud" --falado "$books/capajpg.epub" "$work/capajpg.txt" </dev/null >/dev/null 2>&1
for cover in "capa png" "capajpg mjpeg"; do
  set -- $cover
  check "$1: the cover as cover art" test "$(probe "$work/${1}_falado.m4b" -select_streams v \
    -show_entries stream=codec_name,width,height:stream_disposition=attached_pic | tr '\n' ' ')" = "$2 24 16 1 "
done

# The option wins over the setting.
"$livraud" --formatos DAISY "$books/falado.epub" "$work/opcao.txt" </dev/null >/dev/null 2>&1; rc=$?
check "option over setting" test "$rc" -eq 0 -a -d "$work/opcao_falado" -a ! -e "$work/opcao_falado.m4b"

# Unknown forms: the option refused before anything is done, the setting's with a message.
for list in epub9 "daisy,,m4b" ""; do
  err=$("$livraud" --formatos "$list" "$books/falado.epub" "$work/recusa.txt" </dev/null 2>&1 >/dev/null); rc=$?
  check "option '$list' refused" test "$rc" -eq 2 -a ! -e "$work/recusa.txt" -a -n "$err"
done
check "a missing list refused" test "$("$livraud" --formatos </dev/null >/dev/null 2>&1; echo $?)" -eq 2
forms_setting 'DAISY;MP3'
out=$("$livraud" --falado "$books/falado.epub" "$work/ruim.txt" </dev/null 2>&1); rc=$?
check "setting DAISY;MP3 refused" test "$rc" -eq 1 -a ! -e "$work/ruim_falado" -a ! -e "$work/ruim_falado.m4b"
check "setting refused with a message" grep -q 'DAISY;MP3' <<<"$out"

# Esc while the audiobook is made: the run cancelled, the old audiobook whole, nothing left.
cp -r "$fixtures/falado" "$work/longo"
awk '/Dormiram/ { for (i = 0; i < 3000; i++) print; next } { print }' "$fixtures/falado/OEBPS/parte2.xhtml" \
  > "$work/longo/OEBPS/parte2.xhtml"
pack "$work/longo" "$books/longo.epub"
forms_setting DAISY
printf 'antigo' > "$books/longo_falado.m4b"
start_pane "$books"
run_in_pane "$livraud --formatos M4B longo.epub longo.txt"
check "Esc: the audiobook under way" wait_for 'Seção [0-9]+ de [0-9]+, [0-9]+%'
keys Escape
check "Esc: cancelled" wait_for '^rc=1$'
check "Esc: the old audiobook whole" test "$(cat "$books/longo_falado.m4b")" = antigo
check "Esc: nothing left behind" test -z "$(ls -d "$books"/*.parcial-* "$work"/tmp/* "$books"/longo_falado 2>/dev/null)"
finish
