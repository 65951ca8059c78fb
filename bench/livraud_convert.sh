#!/usr/bin/env bash
# A called run of livraud with two parameters on a large generated book, against `unzip -o` of the
# same book alone (the extraction floor: target within 1.5x) and `pandoc -t plain` of the same
# book (target: at least 20x slower than livraud), with the peak memory of each.
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
livraud="$build/bin/livraud"
[ -x "$livraud" ] || { echo "missing $livraud"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/tmp"
printf '[TRADUTOR]\nSAIDADEAUDIO=silencio\n[AUDIRA]\nTEMPOESPERAPROGVOLTAR=0\n' > "$work/config/Audira.ini"
export AUDIRA_CONFIG="$work/config" AUDIRA_SYSTEM="$work/system"

python3 - "$work/grande.epub" "$build/share/audira/livraud/amostra.epub" <<'PY'
# Deterministic: 40 chapters of Portuguese paragraphs, about 8 MB of XHTML.
import sys, zipfile
words = ("o farol da ilha comprida guarda quem chega pelo mar e a luz varre a noite "
         "enquanto marina conta os degraus da torre com paciência e coração").split()
chapters = 40
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as out:
    out.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip", zipfile.ZIP_STORED)
    out.writestr("META-INF/container.xml", zipfile.ZipFile(sys.argv[2]).read("META-INF/container.xml"))
    items, refs = [], []
    state = 12345
    for c in range(chapters):
        paras = []
        for p in range(400):
            line = []
            for w in range(80):
                state = (state * 1103515245 + 12345) % 2**31
                line.append(words[state % len(words)])
            text = " ".join(line)
            paras.append(f"<p>{text[:200]} <i>{text[200:260]}</i> {text[260:]}.</p>" if p % 7 == 0
                         else f"<p>{text}.</p>")
        body = "\n".join(paras)
        out.writestr(f"OEBPS/Text/cap{c}.xhtml",
                     f'<?xml version="1.0" encoding="utf-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml">'
                     f'<head><title>Capítulo {c + 1}</title></head><body><h2>Capítulo {c + 1}</h2>\n{body}\n</body></html>')
        items.append(f'<item href="Text/cap{c}.xhtml" id="cap{c}" media-type="application/xhtml+xml"/>')
        refs.append(f'<itemref idref="cap{c}"/>')
    out.writestr("OEBPS/content.opf",
                 '<?xml version="1.0" encoding="UTF-8"?>\n<package xmlns="http://www.idpf.org/2007/opf" '
                 'unique-identifier="id" version="2.0"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">'
                 '<dc:title>Grande</dc:title><dc:identifier id="id">grande</dc:identifier><dc:language>pt-BR</dc:language></metadata>'
                 f'<manifest>{"".join(items)}</manifest><spine>{"".join(refs)}</spine></package>')
PY
xhtml_mb=$(unzip -l "$work/grande.epub" | awk 'END {printf "%.1f", $1 / 1048576}')
echo "book: $(du -k "$work/grande.epub" | cut -f1) KB packed, $xhtml_mb MB unpacked"

python3 - "$work" "$livraud" <<'PY'
import os, subprocess, sys, time
work, livraud = sys.argv[1], sys.argv[2]
book = os.path.join(work, "grande.epub")

def best_times(argvs, cwd, runs, warmups):
    # Best wall time of each program; the programs take turns, so that each sees the same machine.
    best = {}
    for run in range(warmups + runs):
        for name, argv in argvs.items():
            start = time.perf_counter()
            subprocess.run(argv, cwd=cwd, check=True, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           env=dict(os.environ, TMPDIR=os.path.join(work, "tmp")))
            elapsed = time.perf_counter() - start
            if run >= warmups:  # the first run also writes the settings' defaults
                best[name] = min(best.get(name, elapsed), elapsed)
    return best

def peak_kb(argv, cwd):
    # Peak resident memory of one run, measured in a fresh child so earlier runs do not count.
    code = ("import resource,subprocess,sys,os;"
            "subprocess.run(sys.argv[1:],stdin=subprocess.DEVNULL,stdout=subprocess.DEVNULL,"
            "stderr=subprocess.DEVNULL,check=True);"
            "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    out = subprocess.run([sys.executable, "-c", code] + argv, cwd=cwd, capture_output=True, text=True,
                         check=True, env=dict(os.environ, TMPDIR=os.path.join(work, "tmp")))
    return int(out.stdout.strip())

unzip_dir = os.path.join(work, "unzip")
os.makedirs(unzip_dir, exist_ok=True)
runs = {
    "livraud": [livraud, book, os.path.join(work, "grande.txt")],
    "unzip -o": ["unzip", "-o", "-q", book],
    "pandoc -t plain": ["pandoc", "-f", "epub", "-t", "plain", "-o", os.path.join(work, "pandoc.txt"), book],
}
times = best_times({name: runs[name] for name in ("livraud", "unzip -o")}, unzip_dir, runs=9, warmups=1)
times.update(best_times({"pandoc -t plain": runs["pandoc -t plain"]}, unzip_dir, runs=3, warmups=0))
peaks = {name: peak_kb(argv, unzip_dir) for name, argv in runs.items()}
for name in runs:
    print(f"{name:16s} best {times[name] * 1000:8.1f} ms   peak {peaks[name] / 1024:7.1f} MB")
lv = times["livraud"]
print(f"livraud / unzip -o       = {lv / times['unzip -o']:.2f}x   (target: at most 1.5x)")
print(f"pandoc / livraud         = {times['pandoc -t plain'] / lv:.1f}x   (target: at least 20x)")
print(f"pandoc peak / livraud peak = {peaks['pandoc -t plain'] / peaks['livraud']:.1f}x   (target: at least 10x)")
size = os.path.getsize(os.path.join(work, "grande.txt"))
print(f"text written: {size / 1048576:.1f} MB")
PY
