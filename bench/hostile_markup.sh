#!/usr/bin/env bash
# Books built to make the reader slow: a package document whose one tag carries 200 000
# attributes in descending name order, one whose DTD declares 50 000 entities (descending names),
# a table of contents of 50 000 targets with a chapter marking each, and 8 MB of an unterminated
# terminal control string fed to the key decoder. Each must take under 1 s; the figures from
# before the reader's lists, target index and key decoder were reworked are printed beside them.
#   bash bench/hostile_markup.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
livraud="$build/bin/livraud"
control="$build/bin/control_string_bench"
[ -x "$livraud" ] || { echo "missing $livraud"; exit 1; }
[ -x "$control" ] || { echo "missing $control"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/tmp"
printf '[TRADUTOR]\nSAIDADEAUDIO=silencio\n[AUDIRA]\nTEMPOESPERAPROGVOLTAR=0\n' > "$work/config/Audira.ini"
export AUDIRA_CONFIG="$work/config" AUDIRA_SYSTEM="$work/system" TMPDIR="$work/tmp"

python3 - "$work" <<'PY'
import sys, zipfile
work = sys.argv[1]
container = ('<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">'
             '<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>'
             '</rootfiles></container>')

def package(doctype="", title_attributes="", documents=(("cap", "<p>Texto.</p>"),), toc=None):
    items = "".join(f'<item href="{n}.xhtml" id="{n}" media-type="application/xhtml+xml"/>' for n, _ in documents)
    refs = "".join(f'<itemref idref="{n}"/>' for n, _ in documents)
    guide = f'<guide><reference type="toc" href="{toc}.xhtml"/></guide>' if toc else ""
    return (f'<?xml version="1.0" encoding="UTF-8"?>{doctype}<package xmlns="http://www.idpf.org/2007/opf" '
            f'unique-identifier="id" version="2.0"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">'
            f'<dc:title{title_attributes}>Hostil</dc:title><dc:identifier id="id">h</dc:identifier></metadata>'
            f'<manifest>{items}</manifest><spine>{refs}</spine>{guide}</package>')

def book(name, opf, documents=(("cap", "<p>Texto.</p>"),)):
    with zipfile.ZipFile(f"{work}/{name}.epub", "w", zipfile.ZIP_DEFLATED) as out:
        out.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip", zipfile.ZIP_STORED)
        out.writestr("META-INF/container.xml", container)
        out.writestr("OEBPS/content.opf", opf)
        for n, body in documents:
            out.writestr(f"OEBPS/{n}.xhtml", f'<?xml version="1.0" encoding="utf-8"?><html><body>{body}</body></html>')

book("atributos", package(title_attributes="".join(f' a{i:06d}="v"' for i in range(199999, -1, -1))))
entities = "".join(f'<!ENTITY e{i:05d} "x">' for i in range(49999, -1, -1))
book("entidades", package(doctype=f"<!DOCTYPE package [{entities}]>"))
targets = 50000
sumario = "".join(f'<p><a href="cap.xhtml#t{i:05d}">Parte {i}</a></p>' for i in range(targets))
capitulo = "".join(f'<p><a id="t{i:05d}"/>Parte {i}</p>' for i in range(targets))
documents = (("sumario", sumario), ("cap", capitulo))
book("sumario", package(documents=documents, toc="sumario"), documents)
PY

python3 - "$work" "$livraud" "$control" <<'PY'
import subprocess, sys, time
work, livraud, control = sys.argv[1:]

def seconds(argv):
    start = time.perf_counter()
    subprocess.run(argv, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start

runs = [("200 000 attributes on one tag", [livraud, f"{work}/atributos.epub", f"{work}/atributos.txt"], "96 s"),
        ("50 000 entity declarations", [livraud, f"{work}/entidades.epub", f"{work}/entidades.txt"], "9 s"),
        ("table of contents of 50 000 targets", [livraud, f"{work}/sumario.epub", f"{work}/sumario.txt"], "19.5 s"),
        ("8 MB unterminated control string", [control, "8"], "10 s")]
for what, argv, before in runs:
    took = seconds(argv)
    print(f"{what:40s} {took:6.2f} s   (before: {before:>6s})   {'under 1 s' if took < 1 else 'OVER 1 s'}")
marks = open(f"{work}/sumario.txt", encoding="cp1252").read().count("~ Local ")
print(f"target marks written for the 50 000 targets: {marks}")
PY
