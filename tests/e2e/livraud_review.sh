#!/usr/bin/env bash
# Screen review in a real terminal (tmux): from the output-name field of livraud, Ctrl+Alt+F9
# enters review, F6 0801 goes to the banner's row, Space reads it, Esc returns to the field,
# which then takes the name as usual. The screen and the cursor are as they were.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"

books="$work/books"
cp "$sample" "$books/amostra.epub"
start_pane "$books"
cursor() { tm display -p -t t '#{cursor_x},#{cursor_y}'; }

reset_sound
run_in_pane "$livraud"
wait_for '^Informe o nome do livro:' >/dev/null
keys Down Enter
wait_for 'Extrai imagens' >/dev/null
keys Enter
wait_for 'livro falado' >/dev/null
keys Enter
check "output name question" wait_for 'Informe o nome do arquivo de texto a salvar:'
sleep 0.5
screen > "$work/before"
cursor_before=$(cursor)

keys C-M-F9 F6 0 8 0 1 Space
sleep 1
keys Escape
sleep 1
check "screen unchanged" diff "$work/before" <(screen)
check "cursor back in the field" test "$(cursor)" = "$cursor_before"
check "banner row read" grep -aq '^note synth LIVRAUD $' "$work/som.wav.log"
check "entry tone, the row's closing click, two exit tones" \
  grep -q 'LVNLVTXT warning click warning warning$' <(LC_ALL=C heard | tr '\n' ' ' | sed 's/ $//')

keys s a i d a . t x t Enter
check "status 0" wait_for '^rc=0$'
check "the field went on after review" grep -q 'A tempestade' "$books/saida.txt"
check "run finished after review" test "$(LC_ALL=C heard | tail -1)" = LVFIM

finish
