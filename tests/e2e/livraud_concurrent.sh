#!/usr/bin/env bash
# Called runs of livraud side by side and interrupted: books of one name in two folders, one book
# converted many times at once, first runs that all write the settings' defaults, a run ended by
# SIGTERM and the leftover of one killed by SIGKILL. Every run gives its own book's text, and
# nothing is left in the temporary folder.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"

# Sound goes nowhere: many runs at once would share one capture file.
base_settings=$'[TRADUTOR]\nSAIDADEAUDIO=silencio\n[AUDIRA]\nTEMPOESPERAPROGVOLTAR=0\n'
printf '%s' "$base_settings" >"$work/config/Audira.ini"

# make_book FOLDER OUT.epub WORD CHAPTERS: a book whose every chapter holds WORD.
make_book() {
  python3 - "$@" <<'PY'
import os, sys, zipfile
out, word, chapters = sys.argv[2], sys.argv[3], int(sys.argv[4])
os.makedirs(os.path.dirname(out), exist_ok=True)
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip", zipfile.ZIP_STORED)
    z.writestr("META-INF/container.xml", '<container><rootfile full-path="OEBPS/livro.opf"/></container>')
    items = "".join(f'<item id="c{i}" href="c{i}.xhtml"/>' for i in range(chapters))
    refs = "".join(f'<itemref idref="c{i}"/>' for i in range(chapters))
    z.writestr("OEBPS/livro.opf", f"<package><manifest>{items}</manifest><spine>{refs}</spine></package>")
    for i in range(chapters):
        z.writestr(f"OEBPS/c{i}.xhtml", f"<html><body><p>{word} {i}</p>" + "<p>texto do livro</p>" * 2000 + "</body></html>")
PY
}

make_book "" "$work/a/livro.epub" primeiro 3
make_book "" "$work/b/livro.epub" segundo 3

# Books of one name, one after the other: the second, missing a chapter the first has, never
# takes it from the first.
"$livraud" "$work/a/livro.epub" "$work/a/livro.txt" </dev/null >/dev/null 2>&1
python3 - "$work/b/livro.epub" "$work/b/falta.epub" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as src, zipfile.ZipFile(sys.argv[2], "w") as out:
    for info in src.infolist():
        if info.filename != "OEBPS/c0.xhtml":
            out.writestr(info, src.read(info))
PY
mv "$work/b/falta.epub" "$work/b/livro.epub"
out=$("$livraud" "$work/b/livro.epub" "$work/b/livro.txt" </dev/null 2>&1); rc=$?
check "one after the other: the second book's run says what is missing" grep -q 'OEBPS/c0.xhtml\|c0.xhtml' <<<"$out"
check "one after the other: the second book's text is its own" grep -q '^segundo 1' "$work/b/livro.txt"
check "one after the other: nothing of the first book" bash -c '! grep -q primeiro "$0"' "$work/b/livro.txt"
check "one after the other: not reported complete" test "$rc" -ne 0

# At once: eight runs of each book, side by side.
make_book "" "$work/b/livro.epub" segundo 3
pids=()
for n in $(seq 8); do
  "$livraud" "$work/a/livro.epub" "$work/a/livro$n.txt" </dev/null >/dev/null 2>&1 & pids+=($!)
  "$livraud" "$work/b/livro.epub" "$work/b/livro$n.txt" </dev/null >/dev/null 2>&1 & pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
check "at once: every run of two books of one name succeeded" test "$failed" -eq 0
wrong=0
for n in $(seq 8); do
  grep -q '^primeiro 0' "$work/a/livro$n.txt" && ! grep -q segundo "$work/a/livro$n.txt" || wrong=$((wrong + 1))
  grep -q '^segundo 0' "$work/b/livro$n.txt" && ! grep -q primeiro "$work/b/livro$n.txt" || wrong=$((wrong + 1))
done
check "at once: each text is its own book's" test "$wrong" -eq 0

# One book sixteen times at once, each into its own text: every run right.
pids=()
for n in $(seq 16); do
  "$livraud" "$work/a/livro.epub" "$work/a/vez$n.txt" </dev/null >/dev/null 2>&1 & pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
check "sixteen at once: every run succeeded" test "$failed" -eq 0
differ=0
for n in $(seq 16); do cmp -s "$work/a/livro.txt" "$work/a/vez$n.txt" || differ=$((differ + 1)); done
check "sixteen at once: every text whole and the same" test "$differ" -eq 0
check "after the runs: nothing in the temporary folder" test -z "$(ls -A "$work/tmp")"

# First runs at once, from settings that lack the defaults: none loses a key another wrote.
printf '%s' "$base_settings" >"$work/config/Audira.ini"
"$livraud" "$work/a/livro.epub" "$work/a/solo.txt" </dev/null >/dev/null 2>&1
expected_keys=$(grep -o '^[A-Z0-9]*=' "$work/config/Audira.ini" | sort)
printf '%s' "$base_settings" >"$work/config/Audira.ini"
pids=()
for n in $(seq 16); do
  "$livraud" "$work/a/livro.epub" "$work/a/primeira$n.txt" </dev/null >/dev/null 2>&1 & pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
check "first runs at once: the defaults are written" test -n "$expected_keys"
check "first runs at once: every default key kept" \
  test "$(grep -o '^[A-Z0-9]*=' "$work/config/Audira.ini" | sort)" = "$expected_keys"

# A run ended by SIGTERM in the middle of a long book: the old text stays whole or the new one is
# written whole, and nothing is left behind.
make_book "" "$work/c/longo.epub" longo 2000
"$livraud" "$work/c/longo.epub" "$work/c/inteiro.txt" </dev/null >/dev/null 2>&1
printf 'texto antigo\r\n' >"$work/c/longo.txt"
"$livraud" "$work/c/longo.epub" "$work/c/longo.txt" </dev/null >/dev/null 2>&1 &
pid=$!
for _ in $(seq 500); do ls "$work/c" | grep -q '^longo\.txt\..*\.tmp$' && break; sleep 0.01; done
check "SIGTERM: the run was writing when it was ended" kill -TERM "$pid"
wait "$pid"
check "SIGTERM: the old text or the whole new one" \
  bash -c 'test "$(cat "$0")" = $'"'"'texto antigo\r'"'"' || cmp -s "$0" "$1"' "$work/c/longo.txt" "$work/c/inteiro.txt"
check "SIGTERM: no temporary text left" test -z "$(ls "$work/c" | grep '\.tmp$')"
check "SIGTERM: nothing in the temporary folder" test -z "$(ls -A "$work/tmp")"

# A temporary folder whose name holds a double quote changes nothing: nothing goes there.
mkdir -p "$work/tmp/com \"aspas\""
TMPDIR="$work/tmp/com \"aspas\"" "$livraud" "$work/a/livro.epub" "$work/a/aspas.txt" </dev/null >/dev/null 2>&1
check "a temporary folder named with a double quote: the book converted" cmp -s "$work/a/livro.txt" "$work/a/aspas.txt"
rmdir "$work/tmp/com \"aspas\""

# What a writer killed by SIGKILL leaves under its temporary name goes with the next run.
printf 'meio texto' >"$work/a/livro.txt.0badcafe.tmp"
printf 'outro' >"$work/a/outro.txt.0badcafe.tmp"
"$livraud" "$work/a/livro.epub" "$work/a/livro.txt" </dev/null >/dev/null 2>&1
check "SIGKILL's leftover: removed by the next run writing the same text" test ! -e "$work/a/livro.txt.0badcafe.tmp"
check "SIGKILL's leftover: another text's left alone" test -e "$work/a/outro.txt.0badcafe.tmp"
finish
