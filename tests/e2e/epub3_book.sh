#!/usr/bin/env bash
# The talking book as an EPUB 3 with media overlays, from every book of the corpus that has
# contents (the hand-made books, the pandoc-written ones, the sample book and the talking-book
# fixture; EPUB 2 and EPUB 3): epubcheck finds no error and no warning, and verepub finds the
# overlays' timing and text references sound. The form alone and
# beside the other two from one run, an older EPUB replaced whole, a failed or cancelled one
# leaving nothing, the book never changed, and unknown forms refused naming EPUB3.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"
verepub="$BUILD/bin/verepub"
[ -x "$verepub" ] || { echo "missing $verepub"; exit 1; }
command -v java >/dev/null && [ -f /usr/bin/epubcheck ] || { echo "missing epubcheck (Debian package epubcheck)"; exit 1; }

corpus="$work/corpus"
out="$work/out"
mkdir -p "$corpus" "$out"
python3 "$SOURCE/tests/recall/make_books.py" "$corpus" || exit 1
rm -f "$corpus"/falha-*.epub
cp "$SOURCE"/tests/fixtures/books_recall/*.epub "$corpus/"
cp "$sample" "$corpus/amostra.epub"
pack "$fixtures/falado" "$corpus/falado.epub"
( cd "$corpus" && sha256sum ./*.epub ) >"$work/books.sha256"

# The own engine, the quicker voice, reads the books; the first run writes the settings' defaults.
settings() {  # settings [LIVRAUD_LINES]
  printf '[TRADUTOR]\nSAIDADEAUDIO=silencio\nSAPI=S\n[SERVFALA]\nTIPOSAPI=3\n[AUDIRA]\nTEMPOESPERAPROGVOLTAR=0\n[LIVRAUD]\n%s\n' \
    "${1:-}" >"$work/config/Audira.ini"
}
settings
leftovers() { ls -d "$out"/*.parcial-* "$work"/tmp/* 2>/dev/null; }

# All three forms from one run.
log=$("$livraud" --formatos m4b,EPUB3,daisy "$corpus/falado.epub" "$out/falado.txt" </dev/null 2>&1); rc=$?
check "three forms: made" test "$rc" -eq 0 -a -d "$out/falado_falado" -a -f "$out/falado_falado.m4b" -a -f "$out/falado_falado.epub"
check "three forms: each listed" grep -qx "$out/falado_falado.epub" <<<"$log"
check "three forms: the DAISY book holds only its own files" test -z "$(ls "$out/falado_falado" | grep -v -e '^s[0-9]*\.\(smil\|mp3\)$' -e '^ncc.html$' -e '^texto.html$' -e '\.m3u$')"
same_audio() {
  for mp3 in "$out"/falado_falado/s*.mp3; do
    unzip -p "$out/falado_falado.epub" "OEBPS/falado/$(basename "$mp3")" | cmp -s - "$mp3" || return 1
  done
}
check "three forms: the EPUB's audio is the DAISY book's" same_audio
# Every clip of the DAISY book is heard in the EPUB's overlays, the book's title's too.
clock_seconds() { awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }'; }
daisy_total=$(cat "$out"/falado_falado/s*.smil | python3 -c "import re, sys
print(sum(float(e) - float(b) for b, e in re.findall(r'clip-begin=\"npt=([\d.]+)s\" clip-end=\"npt=([\d.]+)s\"', sys.stdin.read())))")
epub_total=$(unzip -p "$out/falado_falado.epub" OEBPS/content.opf | sed -n 's/.*<meta property="media:duration">\([^<]*\)<.*/\1/p' | clock_seconds)
check "three forms: the overlays last as long as the DAISY book" \
  python3 -c "import sys; sys.exit(abs($daisy_total - ${epub_total:-0}) > 0.05)"

# The form alone, for every other book, two at a time.
ls "$corpus"/*.epub | grep -v '/falado\.epub$' | xargs -P 2 -I{} sh -c \
  'n=$(basename "{}" .epub); "$1" --formatos EPUB3 "{}" "$2/$n.txt" </dev/null >"$2/$n.log" 2>&1; echo $? >"$2/$n.rc"' _ "$livraud" "$out"
for book in "$corpus"/*.epub; do
  name=$(basename "$book" .epub)
  [ "$name" = falado ] && continue
  check "$name: made alone" test "$(cat "$out/$name.rc")" -eq 0 -a -f "$out/${name}_falado.epub" -a ! -e "$out/${name}_falado"
done
check "nothing left behind" test -z "$(leftovers)"
check "the books unchanged" sh -c "cd '$corpus' && sha256sum --quiet -c '$work/books.sha256'"

# epubcheck, two books at a time, finds nothing at all: no error and no warning.
ls "$corpus"/*.epub | xargs -P 2 -I{} sh -c \
  'n=$(basename "{}" .epub); java -jar /usr/bin/epubcheck "$1/${n}_falado.epub" >"$1/$n.epubcheck" 2>&1' _ "$out"
for book in "$corpus"/*.epub; do
  name=$(basename "$book" .epub)
  counts=$(grep -o '[0-9]* fatals / [0-9]* errors / [0-9]* warnings' "$out/$name.epubcheck" || echo "no report")
  echo "epubcheck $name: $counts"
  check "$name: epubcheck finds nothing" test "$counts" = "0 fatals / 0 errors / 0 warnings"
  [ "$counts" = "0 fatals / 0 errors / 0 warnings" ] || grep -E '^(ERROR|WARNING|FATAL)' "$out/$name.epubcheck" | cut -c1-200 | head -5
  check "$name: verepub" "$verepub" "$out/${name}_falado.epub"
done

# Media overlays on every content document with phrases, the narrator and the active class.
opf=$(unzip -p "$out/falado_falado.epub" OEBPS/content.opf)
check "an overlay per content document" test "$(grep -c 'media-overlay=' <<<"$opf")" -eq 2
check "the narrator" grep -q '<meta property="media:narrator">tarla' <<<"$opf"
check "the active class, highlighted" sh -c "unzip -p '$out/falado_falado.epub' OEBPS/falado/destaque.css | grep -q -- '-epub-media-overlay-active'"
# An EPUB 2 book gets a navigation document from its NCX, the NCX kept.
opf=$(unzip -p "$out/ncx-sem-guia_falado.epub" OEBPS/content.opf)
check "EPUB 2: version 3.0" grep -q 'version="3.0"' <<<"$opf"
check "EPUB 2: a navigation document" grep -q 'properties="nav"' <<<"$opf"
check "EPUB 2: the NCX kept" grep -q 'href="toc.ncx"' <<<"$opf"

# An older EPUB is replaced; one that cannot take its place leaves what stood there whole.
printf 'antigo' >"$out/velho_falado.epub"
"$livraud" --formatos EPUB3 "$corpus/falado.epub" "$out/velho.txt" </dev/null >/dev/null 2>&1; rc=$?
check "an older EPUB replaced" sh -c "test $rc -eq 0 && unzip -p '$out/velho_falado.epub' mimetype | grep -qx application/epub+zip"
mkdir -p "$out/pasta_falado.epub" && echo guardado >"$out/pasta_falado.epub/arquivo"
log=$("$livraud" --formatos EPUB3 "$corpus/falado.epub" "$out/pasta.txt" </dev/null 2>&1); rc=$?
check "a failed EPUB: the run fails" test "$rc" -ne 0
check "a failed EPUB: its message" grep -q 'Erro ao gravar o livro falado' <<<"$log"
check "a failed EPUB: what stood there stays" test "$(cat "$out/pasta_falado.epub/arquivo")" = guardado
check "a failed EPUB: nothing left behind" test -z "$(leftovers)"

# Esc while a long book is made leaves nothing of it and an older EPUB whole.
python3 - "$work/longo" <<'PY'
import os, sys
root = sys.argv[1]
os.makedirs(f"{root}/META-INF")
os.makedirs(f"{root}/OEBPS")
open(f"{root}/mimetype", "w").write("application/epub+zip")
open(f"{root}/META-INF/container.xml", "w").write(
    '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">'
    '<rootfiles><rootfile full-path="OEBPS/livro.opf" media-type="application/oebps-package+xml"/></rootfiles></container>')
chapters = range(30)
open(f"{root}/OEBPS/livro.opf", "w").write(
    '<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="u">'
    '<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="u">longo</dc:identifier>'
    '<dc:title>Longo</dc:title><dc:language>pt-BR</dc:language></metadata><manifest>'
    + "".join(f'<item id="c{i}" href="c{i}.xhtml" media-type="application/xhtml+xml"/>' for i in chapters)
    + '</manifest><spine>' + "".join(f'<itemref idref="c{i}"/>' for i in chapters) + '</spine></package>')
for i in chapters:
    open(f"{root}/OEBPS/c{i}.xhtml", "w").write(
        '<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml"><head><title>C</title></head><body>'
        f'<h1>Capítulo {i + 1}</h1>' + '<p>Os viajantes seguiram pela estrada até o rio.</p>' * 60 + '</body></html>')
PY
pack "$work/longo" "$work/longo.epub"
printf 'antigo' >"$out/longo_falado.epub"
start_pane "$out"
run_in_pane "'$livraud' --formatos EPUB3 '$work/longo.epub' '$out/longo.txt'"
check "a long book under way" wait_for 'Gerando o livro falado'
keys Escape
check "cancelled" wait_for 'Livro falado cancelado'
check "cancelled: status 1" wait_for '^rc=1'
check "cancelled: the older EPUB whole" test "$(cat "$out/longo_falado.epub")" = antigo
check "cancelled: nothing left behind" test -z "$(leftovers)"

# Unknown forms are refused, the message naming the forms there are.
err=$("$livraud" --formatos epub2 "$corpus/falado.epub" "$out/recusa.txt" </dev/null 2>&1 >/dev/null); rc=$?
check "option epub2 refused" test "$rc" -eq 2 -a ! -e "$out/recusa.txt"
check "the refusal names EPUB3" grep -q EPUB3 <<<"$err"
settings FORMATOSFALADO=EPUB
log=$("$livraud" --falado "$corpus/falado.epub" "$out/ruim.txt" </dev/null 2>&1); rc=$?
check "setting EPUB refused" test "$rc" -eq 1 -a ! -e "$out/ruim_falado.epub"
check "setting EPUB refused, naming EPUB3" grep -q 'EPUB3' <<<"$log"
finish
