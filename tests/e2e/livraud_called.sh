#!/usr/bin/env bash
# Called runs of livraud: the book (and the output) on the command line, from a script with no
# terminal, and broken or hostile books, each with its message, its exit status and no crash.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"

books="$work/books"
cp "$sample" "$books/amostra.epub"

# Two parameters: no question, no end message, the output used as given.
reset_sound
out=$("$livraud" "$books/amostra.epub" "$work/saida" </dev/null 2>&1); rc=$?
check "two parameters: converted" test "$rc" -eq 0
check "two parameters: output name used unchanged" grep -q 'A tempestade' "$work/saida"
check "two parameters: where the book was saved" grep -q "^$work/saida\$" <<<"$out"
check "two parameters: no version line" bash -c '! grep -q "Vers" <<<"$0"' "$out"
check "two parameters: no end message" bash -c '! grep -q "Fim do LIVRAUD" <<<"$0"' "$out"
check "two parameters: no image folder" test ! -e "$work/IMAGEM_SAIDA"
check "two parameters: prompts in order" \
  test "$(heard | tr '\n' ' ')" = "LVNLIVRO LVPROCES click LVLOCALS LVFPROCE "
check "two parameters: the book name spoken" grep -q '^note synth AMOSTRA' "$work/som.wav.log"

# One parameter from a script: the output name comes from standard input; Enter keeps the default.
reset_sound
out=$(printf '\n' | "$livraud" "$books/amostra.epub" 2>&1); rc=$?
check "one parameter: converted" test "$rc" -eq 0
check "one parameter: default output beside the book" grep -q 'A luz de volta' "$books/amostra.txt"
check "one parameter: the book's folder announced" grep -qF "Será salvo na pasta do livro: $books/" <<<"$out"
check "one parameter: end message" grep -q 'Fim do LIVRAUD' <<<"$out"
# The piped Enter is already waiting when the question is asked, so it silences the question.
check "one parameter: prompts in order" \
  test "$(heard | tr '\n' ' ')" = "LVSAIDAP LVNLIVRO LVPROCES click LVLOCALS LVFPROCE LVFIM "
out=$(cd "$books" && printf '\n' | "$livraud" amostra.epub 2>&1)
check "one parameter in the book's folder: the current folder announced" grep -q 'Será salvo no diretório atual.' <<<"$out"

printf 'outro.txt\n' | "$livraud" "$books/amostra.epub" >/dev/null 2>&1
check "one parameter: a bare name goes beside the book" test -s "$books/outro.txt"
out=$(printf 'outro.doc\n' | "$livraud" "$books/amostra.epub" 2>&1); rc=$?
check "one parameter: a name without .txt is refused" test "$rc" -eq 2
check "one parameter: refusal message" grep -q 'Nome de arquivo inválido.' <<<"$out"
check "one parameter: refused name not written" test ! -e "$books/outro.doc"

# Broken and hostile books: message, non-zero status, nothing written outside the work folder.
pack "$fixtures/semcontainer" "$books/semcontainer.epub"
pack "$fixtures/semcapitulo" "$books/semcapitulo.epub"
cp "$fixtures/naozip.epub" "$books/naozip.epub"
cp "$sample" "$books/livro.zip"
python3 - "$books/fuga.epub" "$books/link.epub" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("mimetype", "application/epub+zip")
    z.writestr("../../fuga.txt", "fora da pasta")
with zipfile.ZipFile(sys.argv[2], "w") as z:
    z.writestr("mimetype", "application/epub+zip")
    link = zipfile.ZipInfo("META-INF")
    link.create_system = 3
    link.external_attr = 0o120777 << 16
    z.writestr(link, "/etc")
PY
broken() {  # broken BOOK EXPECTED-STATUS MESSAGE
  local out rc
  out=$("$livraud" "$books/$1" "$work/$1.txt" </dev/null 2>&1); rc=$?
  check "$1: status $2" test "$rc" -eq "$2"
  check "$1: message" grep -qF -- "$3" <<<"$out"
  if [ "$rc" -ge 128 ]; then echo "$1 crashed: $out"; fi
}
broken semcontainer.epub 1 "O livro não indica seu conteúdo"
check "semcontainer: no text written" test ! -e "$work/semcontainer.epub.txt"
broken semcapitulo.epub 1 "Capítulo do livro não pôde ser aberto: "
check "semcapitulo: the other chapters are written" grep -q 'A luz de volta' "$work/semcapitulo.epub.txt"
broken naozip.epub 1 "não é um arquivo compactado"
broken livro.zip 1 "Tipo de arquivo não suportado."
broken fuga.epub 1 "Livro recusado: contém caminhos para fora da pasta"
broken link.epub 1 "Livro recusado: contém caminhos para fora da pasta"
check "traversal: nothing written outside" test -z "$(find "$work" -name fuga.txt)"
broken ausente.epub 1 "Erro ao copiar dados do arquivo."

# A size bound in the settings refuses a book that would expand beyond it.
if grep -q '^LIMITEEXTRACAO=' "$work/config/Audira.ini"; then
  sed -i 's/^LIMITEEXTRACAO=.*/LIMITEEXTRACAO=1/' "$work/config/Audira.ini"
else
  printf '[LIVRAUD]\nLIMITEEXTRACAO=1\n' >> "$work/config/Audira.ini"
fi
python3 - "$books/grande.epub" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("mimetype", "application/epub+zip")
    z.writestr("OEBPS/grande.xhtml", "<p>" + "a" * (3 << 20) + "</p>")
PY
broken grande.epub 1 "passaria do limite de tamanho"

finish
