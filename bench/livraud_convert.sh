#!/usr/bin/env bash
# A called run of livraud with two parameters against `unzip -o` of the same book alone, the two
# taking turns, on three generated books: the benchmark book (40 chapters, about 8 MB of XHTML;
# target at most 0.6x unzip), a 300 MB book (the same text and 290 MB of photographs; at most
# 0.8x) and a book of 10,000 small chapters (at most 0.8x). On the benchmark book also
# `pandoc -t plain` (target: at least 20x slower than livraud), and the peak memory of each.
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
livraud="$build/bin/livraud"
[ -x "$livraud" ] || { echo "missing $livraud"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/tmp"
printf '[TRADUTOR]\nSAIDADEAUDIO=silencio\n[AUDIRA]\nTEMPOESPERAPROGVOLTAR=0\n' > "$work/config/Audira.ini"
export AUDIRA_CONFIG="$work/config" AUDIRA_SYSTEM="$work/system"

python3 - "$work" "$build/share/audira/livraud/amostra.epub" <<'PY'
# Deterministic: Portuguese paragraphs; the photographs are random bytes, stored as JPEGs are.
import os, random, sys, zipfile
work, sample = sys.argv[1], sys.argv[2]
words = ("o farol da ilha comprida guarda quem chega pelo mar e a luz varre a noite "
         "enquanto marina conta os degraus da torre com paciência e coração").split()
container = zipfile.ZipFile(sample).read("META-INF/container.xml")

def write_book(path, chapters, paragraphs, photo_mb=0):
    state = 12345
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        out.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip", zipfile.ZIP_STORED)
        out.writestr("META-INF/container.xml", container)
        items, refs = [], []
        for c in range(chapters):
            paras = []
            for p in range(paragraphs):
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
        photos = random.Random(7)
        for n in range(photo_mb // 10):
            out.writestr(zipfile.ZipInfo(f"OEBPS/Images/foto{n}.jpg"), photos.randbytes(10 << 20), zipfile.ZIP_STORED)
            items.append(f'<item href="Images/foto{n}.jpg" id="foto{n}" media-type="image/jpeg"/>')
        out.writestr("OEBPS/content.opf",
                     '<?xml version="1.0" encoding="UTF-8"?>\n<package xmlns="http://www.idpf.org/2007/opf" '
                     'unique-identifier="id" version="2.0"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">'
                     '<dc:title>Grande</dc:title><dc:identifier id="id">grande</dc:identifier><dc:language>pt-BR</dc:language></metadata>'
                     f'<manifest>{"".join(items)}</manifest><spine>{"".join(refs)}</spine></package>')

write_book(os.path.join(work, "grande.epub"), 40, 400)
write_book(os.path.join(work, "fotos.epub"), 40, 400, photo_mb=290)
write_book(os.path.join(work, "capitulos.epub"), 10000, 2)
PY
for book in grande fotos capitulos; do
  unpacked=$(unzip -l "$work/$book.epub" | awk 'END {printf "%.1f", $1 / 1048576}')
  echo "$book.epub: $(du -k "$work/$book.epub" | cut -f1) KB packed, $unpacked MB unpacked"
done

python3 - "$work" "$livraud" <<'PY'
import os, shutil, subprocess, sys, time
work, livraud = sys.argv[1], sys.argv[2]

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

def pair(name):
    book = os.path.join(work, name + ".epub")
    return {"livraud": [livraud, book, os.path.join(work, name + ".txt")],
            "unzip -o": ["unzip", "-o", "-q", book]}

targets = {"grande": 0.6, "fotos": 0.8, "capitulos": 0.8}
for name, runs in (("grande", 9), ("fotos", 5), ("capitulos", 5)):
    shutil.rmtree(unzip_dir)
    os.makedirs(unzip_dir)
    times = best_times(pair(name), unzip_dir, runs=runs, warmups=1)
    peaks = {program: peak_kb(argv, unzip_dir) for program, argv in pair(name).items()}
    for program in ("livraud", "unzip -o"):
        print(f"{name:10s} {program:9s} best {times[program] * 1000:8.1f} ms   peak {peaks[program] / 1024:7.1f} MB")
    print(f"{name:10s} livraud / unzip -o = {times['livraud'] / times['unzip -o']:.2f}x   (target: at most {targets[name]}x)")

grande = pair("grande")["livraud"]
pandoc = ["pandoc", "-f", "epub", "-t", "plain", "-o", os.path.join(work, "pandoc.txt"), os.path.join(work, "grande.epub")]
lv = best_times({"livraud": grande}, unzip_dir, runs=9, warmups=1)["livraud"]
pd = best_times({"pandoc -t plain": pandoc}, unzip_dir, runs=3, warmups=0)["pandoc -t plain"]
lv_peak, pd_peak = peak_kb(grande, unzip_dir), peak_kb(pandoc, unzip_dir)
print(f"grande     pandoc    best {pd * 1000:8.1f} ms   peak {pd_peak / 1024:7.1f} MB")
print(f"pandoc / livraud         = {pd / lv:.1f}x   (target: at least 20x)")
print(f"pandoc peak / livraud peak = {pd_peak / lv_peak:.1f}x   (target: at least 10x)")
size = os.path.getsize(os.path.join(work, "grande.txt"))
print(f"text written: {size / 1048576:.1f} MB")
PY
