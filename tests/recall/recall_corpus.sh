#!/usr/bin/env bash
# Word recall of livraud over the corpus: the hand-made books (make_books.py), the pandoc-written
# books kept in tests/fixtures/books_recall and the sample book. Each book is converted by a called
# run, once into Windows-1252 (counting the words the code page can hold) and once into UTF-8
# (CODIFICACAO=UTF-8, counting every word), and must keep at least RECALL_MINIMUM percent (99.5
# unless set) of its words; a book named falha-* is broken: its run must fail with its message,
# leave no text file and keep an existing one untouched. Every contents entry must have exactly one
# "~ Local" mark, at its target (contents_check.py). Prints the figures of each book and encoding.
#   recall_corpus.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"
minimum=${RECALL_MINIMUM:-99.5}
recall="$BUILD/bin/livraud_recall"
[ -x "$recall" ] || { echo "missing $recall"; exit 1; }

corpus="$work/corpus"
texts="$work/texts"
mkdir -p "$corpus" "$texts"
python3 "$SOURCE/tests/recall/make_books.py" "$corpus" || exit 1
cp "$SOURCE"/tests/fixtures/books_recall/*.epub "$corpus/"
cp "$sample" "$corpus/amostra.epub"

declare -A failure_message=(
  [falha-sem-pacote]="O documento de pacote do livro não pôde ser lido"
  [falha-espinha-vazia]="Nenhum capítulo do livro pôde ser aberto"
  [falha-capitulos-ausentes]="Nenhum capítulo do livro pôde ser aberto")

settings="$work/config/Audira.ini"
cp "$settings" "$work/settings.ini"
for encoding in WINDOWS-1252 UTF-8; do
  echo "== $encoding"
  { cat "$work/settings.ini"; printf '[LIVRAUD]\nCODIFICACAO=%s\n' "$encoding"; } >"$settings"
  recall_options=(--minimum "$minimum")
  [ "$encoding" = UTF-8 ] && recall_options+=(--utf8)
  for book in "$corpus"/*.epub; do
    name=$(basename "$book" .epub)
    text="$texts/$name-$encoding.txt"
    "$livraud" "$book" "$text" </dev/null >"$texts/$name-$encoding.log" 2>&1
    rc=$?
    if [[ $name == falha-* ]]; then
      check "$name ($encoding): the run fails" test "$rc" -ne 0
      check "$name ($encoding): its message" grep -qF "${failure_message[$name]:-?}" "$texts/$name-$encoding.log"
      check "$name ($encoding): no text file" test ! -e "$text"
      printf 'texto antigo\r\n' >"$text"
      "$livraud" "$book" "$text" </dev/null >/dev/null 2>&1
      check "$name ($encoding): an existing text stays as it was" test "$(cat "$text")" = $'texto antigo\r'
      continue
    fi
    check "$name ($encoding): converted" test "$rc" -eq 0
    check "$name ($encoding): at least $minimum% of the words" "$recall" "${recall_options[@]}" "$book" "$text"
    contents_options=()
    [ "$encoding" = UTF-8 ] && contents_options+=(--utf8)
    check "$name ($encoding): every contents entry has one mark, at its target" \
      python3 "$SOURCE/tests/recall/contents_check.py" "${contents_options[@]}" "$book" "$text"
  done
done
finish
