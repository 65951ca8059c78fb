#!/usr/bin/env bash
# xmlpartes against expat: both print the parts of the same well-formed documents; element names,
# attributes (sorted by name), instruction targets and text must agree, with character data
# normalised (default) and raw (-r).
#
# Differences the XML reader has by design, and how this script treats them:
#  - normalisation: xmlpartes trims text and collapses white space; the expat printer does the
#    same unless -r is given, so both modes are compared.
#  - white space outside the root element is character data for TXmlParser; expat does not report
#    it. Text outside every element is left out of the comparison.
#  - parts that keep the previous part's name, text or attributes (TXmlParser) are compared only
#    by what they themselves carry.
#  - CR LF: expat turns line ends into LF; TXmlParser keeps CR in raw text and makes a blank of
#    every CR and LF in attribute values. The documents compared use LF line ends.
#  - documents expat refuses or reads otherwise, checked against fixed expectations in known/:
#    an undeclared entity is delivered as its name, an unquoted attribute value is dropped (the
#    name takes the next quoted value), and a #FIXED attribute always has its declared value.
set -euo pipefail
build=$1
source=$2
parts=$build/bin/xmlpartes
expat=$build/bin/xmlpartes_expat
documents=$source/tests/fixtures/xml/compare

# KIND NAME ATTRS for tags, KIND NAME for end tags and instructions, KIND TEXT for text inside
# the root element.
project() {
  awk -F'\t' -v OFS='\t' '
    $1 == 5 { depth++ }
    $1 == 7 { depth-- }
    $1 == 5 || $1 == 6 { print $1, $2, $3; next }
    $1 == 7 || $1 == 3 { print $1, $2; next }
    ($1 == 8 && depth > 0) || $1 == 9 { print $1, $4 }'
}

failures=0
compared=0
for document in "$documents"/*.*; do
  for mode in normalised -r; do
    flag=(); [ "$mode" = -r ] && flag=(-r)
    ours=$("$parts" "${flag[@]}" "$document" | project)
    theirs=$("$expat" "${flag[@]}" "$document" | project)
    if [ -z "$ours" ] || ! diff <(echo "$ours") <(echo "$theirs") >/dev/null; then
      echo "DIFFERENT ($mode): $document"
      diff <(echo "$ours") <(echo "$theirs") | head -20 || true
      failures=$((failures + 1))
    fi
    compared=$((compared + 1))
  done
done
echo "compared with expat: $compared runs over $(ls "$documents"/*.* | wc -l) documents"

for document in "$documents"/known/*.xml; do
  expected=${document%.xml}.expected
  if ! diff <("$parts" "$document") "$expected"; then
    echo "UNEXPECTED xmlpartes output: $document"
    failures=$((failures + 1))
  fi
  if theirs=$("$expat" "$document" 2>/dev/null) &&
     [ "$(echo "$theirs" | project)" = "$("$parts" "$document" | project)" ]; then
    echo "expat now agrees on a listed difference: $document"
    failures=$((failures + 1))
  fi
  echo "known difference: $(basename "$document")"
done

[ "$failures" -eq 0 ] && echo "xmlpartes agrees with expat" || { echo "$failures failure(s)"; exit 1; }
