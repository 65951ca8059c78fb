#!/usr/bin/env bash
# Interactive runs of livraud in a real terminal (tmux): the book chosen in the spoken file list
# with the arrows, the image and talking book questions answered both ways, the output name
# typed in the line editor, Esc in the chooser and at the image question, a refused output
# name, and a talking book whose progress a key speaks and that Esc cancels.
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
check "talking book question" wait_for 'Gerar também o livro falado\?'
keys Enter
check "no to the talking book" wait_for 'Gerar também o livro falado\? Não'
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
  "LIVRAUD LVQNEPUB LVNLIVRO LVIMAGTB LVSIM LVNAO LVNLVTXT LVPROCES click LVEXTIMG LVLOCALS LVFPROCE LVFIM "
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
wait_for 'livro falado' >/dev/null
keys n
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
wait_for 'livro falado' >/dev/null
keys n
wait_for 'Informe o nome do arquivo' >/dev/null
keys s a i d a . d o c Enter
check "refused name: status 2" rc_is 2
check "refused name" heard_has LVERRORN
check "refused name: nothing written" test ! -e "$books/saida.doc"

# 6. The talking book of a long book: made with yes, its progress on the screen and spoken,
# a key speaks it, Esc cancels it and removes it; the text file stays.
python3 - "$work/longo" <<'PY'
import os, sys
root = sys.argv[1]
os.makedirs(f"{root}/META-INF"); os.makedirs(f"{root}/OEBPS")
open(f"{root}/mimetype", "w").write("application/epub+zip")
open(f"{root}/META-INF/container.xml", "w").write(
    '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">'
    '<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>')
chapters = 40
items = "".join(f'<item id="c{i}" href="c{i}.xhtml" media-type="application/xhtml+xml"/>' for i in range(chapters))
spine = "".join(f'<itemref idref="c{i}"/>' for i in range(chapters))
open(f"{root}/OEBPS/content.opf", "w").write(
    '<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="2.0" unique-identifier="u">'
    '<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="u">longo</dc:identifier>'
    f'<dc:title>Longo</dc:title><dc:language>pt-BR</dc:language></metadata><manifest>{items}</manifest><spine>{spine}</spine></package>')
text = "<p>" + "O vento soprava sobre a planície enquanto os viajantes seguiam em silêncio. " * 40 + "</p>"
for i in range(chapters):
    open(f"{root}/OEBPS/c{i}.xhtml", "w").write(
        f'<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml"><head><title>C</title></head>'
        f'<body><h1>Capítulo {i + 1}</h1>{text * 3}</body></html>')
PY
pack "$work/longo" "$books/longo.epub"
reset_sound
run_in_pane "$livraud"
wait_for '^Informe o nome do livro:' >/dev/null
keys l o n g o . e p u b Enter
wait_for 'Extrai imagens' >/dev/null
keys n
wait_for 'livro falado' >/dev/null
keys s
check "yes to the talking book" wait_for 'Gerar também o livro falado\? Sim'
wait_for 'Informe o nome do arquivo' >/dev/null
keys Enter
check "talking book under way" wait_for 'Gerando o livro falado'
check "progress on the screen" wait_for 'Seção [0-9]+ de 41, [0-9]+%, faltam'
keys x
sleep 1
keys Escape
check "cancelled: status 1" rc_is 1
check "the text stays" grep -q 'viajantes' "$books/longo.txt"
check "nothing of the talking book left" test -z "$(ls -d "$books"/longo_falado* 2>/dev/null)"
check "progress spoken on a key" grep -aq '^note synth .*por cento' "$work/som.wav.log"
check "cancel spoken" grep -aq '^note synth Livro falado cancelado' "$work/som.wav.log"

finish
