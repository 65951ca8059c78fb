#!/usr/bin/env bash
# Word recall of livraud over the corpus: the hand-made books (make_books.py), the pandoc-written
# books kept in tests/fixtures/books_recall and the sample book. Each book is converted by a called
# run and must keep at least RECALL_MINIMUM percent (99.5 unless set) of its words; a book named
# falha-* is broken and its run must fail and leave no text file. Prints one line per book.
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

for book in "$corpus"/*.epub; do
  name=$(basename "$book" .epub)
  text="$texts/$name.txt"
  "$livraud" "$book" "$text" </dev/null >"$texts/$name.log" 2>&1
  rc=$?
  if [[ $name == falha-* ]]; then
    check "$name: the run fails" test "$rc" -ne 0
    check "$name: no text file" test ! -e "$text"
    continue
  fi
  check "$name: converted" test "$rc" -eq 0
  check "$name: at least $minimum% of the words" "$recall" --minimum "$minimum" "$book" "$text"
done
finish
