#!/usr/bin/env bash
# TXmlParser against expat and libxml2's xmlTextReader on two generated documents (an OPF-like
# package and an XHTML-like book of 20-50 MB), best of several runs each, with ratios.
#   bash bench/xml_parse.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
bench=$build/bin/xml_parse_bench
work=$(mktemp -d "${TMPDIR:-/tmp}/xml_parse.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bench" generate "$work"
ls -l "$work"
"$bench" -n "$runs" "$work/package.opf" "$work/book.xhtml"
echo "own/expat below 1.00 means TXmlParser is faster than expat"
