#!/usr/bin/env bash
# The talking book of a generated Portuguese book (WORDS words, 200,000 by default) made by a
# called run of `livraud --falado` with eSpeak NG and with the own engine, against the naive
# pipeline in the same run: `espeak-ng -v pt-br -w` of the book's text, then `lame` on that WAVE.
# Everything on two cores (taskset -c 0,1). Targets: 2 minutes with eSpeak NG, 1 minute with the
# own engine, at most half the naive pipeline's time, peak memory at most 300 MB; with each
# voice, every form of the talking book at most 1.3 times the DAISY book alone (the audiobook
# alone is timed too, with the own engine).
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
words=${WORDS:-200000}
all_forms=DAISY,EPUB3,M4B
livraud="$build/bin/livraud"
[ -x "$livraud" ] || { echo "missing $livraud"; exit 1; }
for program in espeak-ng lame taskset /usr/bin/time; do
  command -v "$program" >/dev/null || { echo "missing $program"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/tmp"
export AUDIRA_CONFIG="$work/config" AUDIRA_SYSTEM="$work/system" TMPDIR="$work/tmp"

python3 - "$work" "$words" <<'PY'
# Deterministic Portuguese sentences in chapters of about 5,000 words, and the same text plain.
import sys, zipfile
work, total = sys.argv[1], int(sys.argv[2])
words = ("o farol da ilha comprida guarda quem chega pelo mar e a luz varre a noite "
         "enquanto marina conta os degraus da torre com paciência e coração").split()
state, written, chapters, plain = 12345, 0, [], []
while written < total:
    paragraphs = []
    for _ in range(50):
        sentences = []
        for _ in range(5):
            line = []
            for _ in range(20):
                state = (state * 1103515245 + 12345) % 2**31
                line.append(words[state % len(words)])
            sentences.append(" ".join(line).capitalize() + ".")
        paragraphs.append(" ".join(sentences))
        written += 100
    chapters.append(paragraphs)
with zipfile.ZipFile(f"{work}/livro.epub", "w", zipfile.ZIP_DEFLATED) as out:
    out.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip", zipfile.ZIP_STORED)
    out.writestr("META-INF/container.xml",
                 '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">'
                 '<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>')
    items, refs = [], []
    for c, paragraphs in enumerate(chapters):
        body = "\n".join(f"<p>{p}</p>" for p in paragraphs)
        out.writestr(f"OEBPS/cap{c}.xhtml",
                     f'<?xml version="1.0" encoding="utf-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml">'
                     f'<head><title>Capítulo {c + 1}</title></head><body><h1>Capítulo {c + 1}</h1>\n{body}\n</body></html>')
        items.append(f'<item href="cap{c}.xhtml" id="cap{c}" media-type="application/xhtml+xml"/>')
        refs.append(f'<itemref idref="cap{c}"/>')
        plain.append(f"Capítulo {c + 1}.\n" + "\n".join(paragraphs))
    out.writestr("OEBPS/content.opf",
                 '<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="2.0" unique-identifier="u">'
                 '<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="u">bench</dc:identifier>'
                 '<dc:title>O farol</dc:title><dc:language>pt-BR</dc:language></metadata>'
                 f'<manifest>{"".join(items)}</manifest><spine>{"".join(refs)}</spine></package>')
open(f"{work}/livro.txt", "w", encoding="utf-8").write("\n".join(plain))
print(f"book: {written} words in {len(chapters)} chapters")
PY

# seconds and peak kilobytes of a command on cores 0 and 1
measure() {  # measure VARIABLE NAME COMMAND...: the seconds also go into VARIABLE
  /usr/bin/time -f "%e %M" -o "$work/$1.time" taskset -c 0,1 "${@:3}" >/dev/null 2>&1
  read -r seconds kilobytes < "$work/$1.time"
  printf '%-32s %8.1f s %6d MB peak\n' "$2" "$seconds" $((kilobytes / 1024))
  printf -v "$1" '%s' "$seconds"
}
naive() {
  espeak-ng -v pt-br -w "$work/naive.wav" -f "$work/livro.txt" && lame --quiet -m m "$work/naive.wav" "$work/naive.mp3"
}
run_book() {  # run_book KIND [FORMS]: livraud --falado with engine kind KIND, in FORMS
  printf '[TRADUTOR]\nSAIDADEAUDIO=silencio\nSAPI=S\n[SERVFALA]\nTIPOSAPI=%s\n[AUDIRA]\nTEMPOESPERAPROGVOLTAR=0\n' \
    "$1" > "$work/config/Audira.ini"
  rm -rf "$work/saida.txt" "$work/saida_falado" "$work/saida_falado.m4b" "$work/saida_falado.epub"
  "$livraud" --falado ${2:+--formatos "$2"} "$work/livro.epub" "$work/saida.txt" </dev/null
}
export -f naive run_book
export work livraud

measure naive "naive pipeline" bash -c naive
measure espeak "livraud --falado, eSpeak NG" bash -c 'run_book 54'
measure espeak_forms "eSpeak NG, $all_forms" bash -c "run_book 54 $all_forms"
audio=$(sed -n 's/.*ncc:totalTime" content="\([^"]*\)".*/\1/p' "$work/saida_falado/ncc.html")
measure own "livraud --falado, own engine" bash -c 'run_book 3'
measure m4b "own engine, M4B alone" bash -c 'run_book 3 M4B'
measure forms "own engine, $all_forms" bash -c "run_book 3 $all_forms"
echo "audio of the book (eSpeak NG): $audio"
python3 - "$naive" "$espeak" "$espeak_forms" "$own" "$m4b" "$forms" <<'PY'
import sys
naive, espeak, espeak_forms, own, m4b, forms = map(float, sys.argv[1:])
print(f"eSpeak NG / naive pipeline: {espeak / naive:.2f} (target at most 0.50)")
print(f"own engine / naive pipeline: {own / naive:.2f}")
print(f"M4B alone / DAISY alone, own engine: {m4b / own:.2f}")
print(f"all forms / DAISY alone, eSpeak NG: {espeak_forms / espeak:.2f} (target at most 1.30)")
print(f"all forms / DAISY alone, own engine: {forms / own:.2f} (target at most 1.30)")
PY
