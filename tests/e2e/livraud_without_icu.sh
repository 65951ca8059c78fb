#!/usr/bin/env bash
# A book with letters that only ICU can fold, converted with ICU and with empty libraries found
# first under ICU's names: without ICU the letters become '?' and the program says, on screen
# and in speech, that ICU is missing and in which package it comes; with ICU it says nothing.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"

mkdir -p "$work/livro" "$work/sem_icu"
(cd "$work/livro" && unzip -q "$sample")
sed -i '0,/<p>/s|<p>|<p>Łódź ǆ |' "$work/livro/OEBPS/Text/capitulo1.xhtml"
pack "$work/livro" "$work/books/letras.epub"
for library in $(/sbin/ldconfig -p | awk '$1 ~ /^libicu(uc|i18n)\.so\.[0-9]+$/ {print $1}' | sort -u); do
  cc -shared -o "$work/sem_icu/$library" -x c /dev/null
done
package=$(dpkg -S "*/$(ls "$work/sem_icu" | grep uc)" 2>/dev/null | sed 's/:.*//')
message="Falta a biblioteca ICU, pacote $package"

convert() {  # convert OUT.txt [LIBRARY-FOLDER]: a called run, its screen in $work/screen
  reset_sound
  LD_LIBRARY_PATH=${2:-} "$livraud" "$work/books/letras.epub" "$work/$1" </dev/null >"$work/screen" 2>&1
}
text_of() { iconv -f cp1252 -t utf-8 "$work/$1" | grep -m1 'Marina'; }

convert com_icu.txt; rc=$?
check "with ICU: converted" test "$rc" -eq 0
check "with ICU: the letters folded" grep -q '^Lódz dž Marina' <<<"$(text_of com_icu.txt)"
check "with ICU: nothing said missing" bash -c '! grep -q "Falta" "$0"' "$work/screen"

convert sem_icu.txt "$work/sem_icu"; rc=$?
check "without ICU: converted" test "$rc" -eq 0
check "without ICU: the letters became ?" grep -q '^?ód? ? Marina' <<<"$(text_of sem_icu.txt)"
check "without ICU: written what is missing" grep -qF "$message" "$work/screen"
check "without ICU: said before where the book was saved" \
  test "$(heard | grep -n -e LVFALTAI -e LVLOCALS | cut -d: -f2 | tr '\n' ' ')" = "LVFALTAI LVLOCALS "
# The package's name is spoken after the message, its number as a number.
check "without ICU: the package named aloud" grep -qx "note number ${package#libicu}" \
  <(sed -n '/LVFALTAI\.wav$/,/LVLOCALS\.wav$/p' "$work/som.wav.log")

finish
