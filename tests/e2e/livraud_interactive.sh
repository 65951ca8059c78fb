#!/usr/bin/env bash
# Interactive runs of livraud in a real terminal (tmux): the book chosen in the spoken file list
# with the arrows, the image question answered both ways, the output name typed in the line
# editor, Esc in the chooser and at the image question, and a refused output name.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"

books="$work/books"
cp "$sample" "$books/amostra.epub"
cp "$sample" "$books/farol.epub"
echo x > "$books/notas.pdf"
start_pane "$books"
rc_is() { wait_for "^rc=$1\$"; }
# The screen is put back when the program ends, so what it says last is checked by ear, and by the
# lines it leaves on the terminal.
heard_has() { heard | grep -qx "$1"; }

# 1. Down opens the list, Down moves to the second book, Enter chooses it; images yes; a name.
reset_sound
run_in_pane "$livraud"
check "banner and version" wait_for 'LIVRAUD - Versão 1\.2'
check "book question" wait_for '^Informe o nome do livro:'
keys Down
check "list shows the first book" wait_for 'amostra\.epub'
keys Down Enter
check "book announced" wait_for '^Livro: FAROL'
check "image question" wait_for 'Extrai imagens também\?'
keys x s
check "yes to images" wait_for 'Extrai imagens também\? Sim'
check "output name question" wait_for 'Informe o nome do arquivo de texto a salvar:'
keys s a i d a . t x t Enter
check "status 0" rc_is 0
check "where it was saved stays on the terminal" wait_for "^Livro salvo em: $books/saida\.txt\$"
check "the end message stays on the terminal" wait_for '^Fim do LIVRAUD$'
check "saved" heard_has LVLOCALS
check "end message" heard_has LVFIM
check "text written" grep -q 'A chegada' "$books/saida.txt"
check "image copied" test -s "$books/IMAGEM_SAIDA/farol.png"
check "whole run heard in order" test "$(heard | tr '\n' ' ')" = \
  "LIVRAUD LVQNEPUB LVNLIVRO LVIMAGTB LVSIM LVNLVTXT LVPROCES click LVEXTIMG LVLOCALS LVFPROCE LVFIM "
check "the chosen book's name spoken in the list" grep -q '^note synth farol' "$work/som.wav.log"

# 2. Images no (Enter), output name left empty: the text goes beside the book.
reset_sound
run_in_pane "$livraud"
wait_for '^Informe o nome do livro:' >/dev/null
keys Down Enter
check "first book chosen" wait_for '^Livro: AMOSTRA'
wait_for 'Extrai imagens' >/dev/null
keys Enter
check "no to images" wait_for 'Extrai imagens também\? Não'
wait_for 'Informe o nome do arquivo' >/dev/null
keys Enter
check "status 0 again" rc_is 0
check "default output announced" heard_has LVSAIDAD
check "default text beside the book" grep -q 'A tempestade' "$books/amostra.txt"
check "no image folder" test ! -e "$books/IMAGEM_AMOSTRA"

# 3. Esc at the image question: nothing converted, the end message still comes.
rm -f "$books/amostra.txt"
reset_sound
run_in_pane "$livraud"
wait_for '^Informe o nome do livro:' >/dev/null
keys Down Enter
wait_for 'Extrai imagens' >/dev/null
keys Escape
check "Esc: status 0" rc_is 0
check "Esc ends the run" test "$(heard | tail -1)" = LVFIM
check "Esc: nothing converted" test ! -e "$books/amostra.txt"

# 4. Esc in the chooser's field: nothing chosen.
reset_sound
run_in_pane "$livraud"
wait_for '^Informe o nome do livro:' >/dev/null
keys Escape
check "nothing chosen: status 0" rc_is 0
check "nothing chosen" heard_has LVNENCON

# 5. A typed book name and an output name that is not a .txt file.
reset_sound
run_in_pane "$livraud"
wait_for '^Informe o nome do livro:' >/dev/null
keys a m o s t r a . e p u b Enter
wait_for 'Extrai imagens' >/dev/null
keys n
wait_for 'Informe o nome do arquivo' >/dev/null
keys s a i d a . d o c Enter
check "refused name: status 2" rc_is 2
check "refused name" heard_has LVERRORN
check "refused name: nothing written" test ! -e "$books/saida.doc"

finish
