#!/usr/bin/env bash
# The installed programs: `cmake --install` into a temporary DESTDIR, what lands there, and
# livraud and tarla run from there, outside the build tree, with the sound captured.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"
unset AUDIRA_DATA

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
prefix="$work/root/usr"
# A text converted from the sample book in the build tree lands beside it; it is no data.
stray="$BUILD/share/audira/livraud/converted-$$.txt"
echo texto >"$stray"
DESTDIR="$work/root" cmake --install "$BUILD" --prefix /usr >"$work/install.log" 2>&1; rc=$?
rm -f "$stray"
if [ "$rc" -ne 0 ]; then
  cat "$work/install.log"
  exit 1
fi
livraud="$prefix/bin/livraud"
tarla="$prefix/bin/tarla"

# What is installed, and what stays in the build tree.
for file in bin/livraud bin/tarla bin/xmlpartes; do
  check "installed: $file" test -x "$prefix/$file"
done
for file in share/audira/livraud/amostra.epub share/audira/som/livraud/LVPROCES.wav \
            share/audira/som/letras/_65.wav share/audira/tarlatts/portug.nrl \
            share/man/man1/livraud.1.gz share/man/man1/tarla.1.gz share/doc/livraud/Audira.ini; do
  check "installed: $file" test -s "$prefix/$file"
done
check "build-only programs not installed" \
  test -z "$(find "$prefix" -name gerarvoz -o -name '*_tests' -o -name '*_bench' -o -name xmlpartes_expat -o -name consoledemo)"
check "build stamps not installed" test -z "$(find "$prefix" -name '.gerarvoz')"
check "only the book of the sample folder" test "$(ls -A "$prefix/share/audira/livraud")" = amostra.epub
check "nothing outside the prefix" test "$(ls -A "$work/root")" = usr
# A library search path with an empty entry would load libraries from the current folder.
for program in "$BUILD/bin/livraud" "$BUILD/bin/tarla" "$livraud" "$tarla"; do
  runpath=$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')
  check "$program: no library search in the current folder" \
    bash -c '[ -z "$0" ] || [[ ! ":$0:" =~ :: ]]' "$runpath"
done

# Manual pages render without warnings and carry the version.
for page in livraud tarla; do
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  check "man $page: no warnings" test -z "$warnings"
  [ -z "$warnings" ] || echo "$warnings"
  check "man $page: version" bash -c 'MANWIDTH=80 man -l "$0" 2>/dev/null | grep -q "livraud $1"' \
    "$prefix/share/man/man1/$page.1.gz" "$version"
done

# Options: answered at once on stdout or refused on stderr, and never a sound.
books="$work/books"
cd "$books"
cp "$prefix/share/audira/livraud/amostra.epub" "$books/amostra.epub"
cp "$books/amostra.epub" "$books/-traco.epub"
options() {  # options STATUS STDOUT-PATTERN STDERR-PATTERN ARGUMENTS...
  local out err rc
  reset_sound
  out=$("$livraud" "${@:4}" 2>"$work/stderr" </dev/null); rc=$?
  err=$(cat "$work/stderr")
  check "livraud ${*:4}: status $1" test "$rc" -eq "$1"
  check "livraud ${*:4}: stdout" grep -qE -- "$2" <<<"${out:-(nothing)}"
  check "livraud ${*:4}: stderr" grep -qE -- "$3" <<<"${err:-(nothing)}"
  check "livraud ${*:4}: silent" test ! -e "$work/som.wav"
}
options 0 "^livraud $version\$" '^\(nothing\)$' --version
options 0 '^Uso: livraud \[LIVRO.epub \[SAIDA.txt\]\]' '^\(nothing\)$' --help
options 0 '^Uso: livraud' '^\(nothing\)$' -h
options 0 '^Uso: livraud' '^\(nothing\)$' amostra.epub --help
options 2 '^\(nothing\)$' '^livraud: opção desconhecida: -traco.epub$' -traco.epub
options 2 '^\(nothing\)$' '^livraud: opção desconhecida: --verbose$' --verbose
options 2 '^\(nothing\)$' 'livraud -- -x' amostra.epub -x
check "refused: nothing converted" test ! -e "$books/-traco.txt"
help=$("$livraud" --help)
for topic in 'SAIDADEAUDIO=silencio' 'SAIDADEAUDIO=arquivo:' 'TIPOSAPI' '~/.config/audira' \
             '/etc/audira/Audira.ini' "$prefix/share/doc/livraud/Audira.ini" 'opção desconhecida'; do
  check "help: $topic" grep -qF -- "$topic" <<<"$help"
done

# "--" ends the options: a book and an output whose names begin with '-'.
reset_sound
out=$("$livraud" -- -traco.epub -traco.txt </dev/null 2>&1); rc=$?
check "--: converted" test "$rc" -eq 0
check "--: text written" grep -q 'A tempestade' "$books/-traco.txt"
[ "$rc" -eq 0 ] || echo "$out"

# A called run of the installed program: converts and speaks from the installed data only.
reset_sound
out=$("$livraud" amostra.epub amostra.txt </dev/null 2>&1); rc=$?
check "installed livraud: converted" test "$rc" -eq 0
check "installed livraud: text" grep -q 'A luz de volta' "$books/amostra.txt"
check "installed livraud: prompts in order" \
  test "$(heard | tr '\n' ' ')" = "LVNLIVRO LVPROCES click LVLOCALS LVFPROCE "
check "installed livraud: the book name spoken" grep -q '^note synth AMOSTRA' "$work/som.wav.log"
played=$(sed -n 's/^note file //p' "$work/som.wav.log")
check "installed livraud: recordings played" test -n "$played"
check "installed livraud: every recording from the installed data" \
  test -z "$(grep -v "^$prefix/share/audira/som/" <<<"$played")"
[ "$rc" -eq 0 ] || echo "$out"

# The installed tarla finds its language files in the installed data.
check "tarla --version" test "$("$tarla" --version)" = "tarla $version"
check "tarla -n: numbers as words" grep -q 'vinte e cinco' <<<"$("$tarla" -n 'São 25 livros.')"
pho=$(printf 'Bom dia.\n' | "$tarla" --pho)
check "tarla: MBROLA lines" grep -qE '^b [0-9]+' <<<"$pho"
check "tarla: ends in silence" grep -qE '^_ [0-9]+' <<<"$pho"

finish
