#!/usr/bin/env bash
# A path of 104 characters pasted into the output-name field of livraud in a real terminal (tmux,
# bracketed paste): it arrives whole and the book is saved under it; after the run the terminal
# no longer brackets pastes.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"

books="$work/books"
cp "$sample" "$books/amostra.epub"
# A folder whose name makes the whole path 104 characters long.
padding=$((104 - ${#books} - 11))  # "/" and "/saida.txt"
[ "$padding" -gt 0 ] || { echo "work folder path too long: $books"; exit 1; }
folder="$books/$(printf 'p%.0s' $(seq "$padding"))"
mkdir "$folder"
target="$folder/saida.txt"
check "the path is 104 characters" test "${#target}" -eq 104

start_pane "$books"
# The shell itself must not switch bracketed paste on and off around its prompt.
tm send-keys -t t "bind 'set enable-bracketed-paste off'" Enter
reset_sound
run_in_pane "$livraud amostra.epub"
check "output name question" wait_for 'Informe o nome do arquivo de texto a salvar:'
tm set-buffer -b caminho "$target"
tm paste-buffer -p -b caminho -t t
sleep 0.5
keys Enter
check "status 0" wait_for '^rc=0$'
check "saved under the pasted name" grep -q 'A tempestade' "$target"
check "saved announced" grep -qx LVLOCALS <(heard)

# Bracketed paste is off again: a paste into the next program carries no markers.
run_in_pane "cat -v > $work/after.txt"
for _ in $(seq 50); do screen | grep -q '^rc=' || break; sleep 0.1; done
sleep 0.3
tm set-buffer -b texto "abc"
tm paste-buffer -p -b texto -t t
sleep 0.3
tm send-keys -t t C-d C-d  # the first ends the unfinished line, the second the input
check "cat ended" wait_for "rc=0\$"
check "no paste markers after the run" test "$(cat "$work/after.txt")" = "abc"

finish
