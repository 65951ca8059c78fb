#!/usr/bin/env bash
# Makes the pandoc-written books of the word-recall corpus from the Markdown texts in pandoc/ and
# keeps them in tests/fixtures/books_recall/, so that the tests do not need pandoc. Run it again
# (pandoc installed) after changing a text.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../fixtures/books_recall"
mkdir -p "$out"
export SOURCE_DATE_EPOCH=1704067200  # fixed dates in the package, so that a rerun changes nothing
cd "$here/pandoc"
make() {  # make TEXT FORMAT BOOK [OPTIONS...]
  pandoc "$1" -t "$2" -o "$out/$3" -M identifier="urn:livraud:$3" "${@:4}"
}
make romance.md epub3 pandoc-romance.epub --toc
make manual.md epub2 pandoc-manual.epub --toc
make poemas.md epub3 pandoc-poemas.epub --resource-path=.
