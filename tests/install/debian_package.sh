#!/usr/bin/env bash
# The Debian package: built with cpack from the build tree, then its control fields, its
# dependencies and its contents read back with dpkg-deb, and its programs run from the package.
set -uo pipefail
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
. "$SOURCE/tests/fixtures/books/e2e_common.bash"
unset AUDIRA_DATA

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
deb="$work/livraud_${version}_$(dpkg --print-architecture).deb"
if ! (cd "$work" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$work") >"$work/cpack.log" 2>&1 \
    || [ ! -f "$deb" ]; then
  cat "$work/cpack.log"
  echo "no package $deb"
  exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
check "package name" test "$(field Package)" = livraud
check "version" test "$(field Version)" = "$version"
check "maintainer" grep -qE '^.+ <.+@.+>$' <<<"$(field Maintainer)"
description=$(field Description)
for phrase in 'talking EPUB to text converter' 'conversor falante de EPUB em texto' \
              'livraud converts an EPUB' 'livraud converte um livro'; do
  check "description: $phrase" grep -qF "$phrase" <<<"$description"
done

# Dependencies: the package of every library the programs link, and nothing that only builds.
depends=$(field Depends | tr ',' '\n' | sed -E 's/^ *//; s/[ (].*//; s/:.*//' | sort -u)
dpkg-deb -x "$deb" "$work/root"
needed=$(for program in "$work"/root/usr/bin/*; do readelf -d "$program"; done \
  | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | sort -u)
check "programs link shared libraries" test -n "$needed"
for library in $needed; do
  # A library the package carries itself (the synthesizer) needs no other package.
  [ -n "$(find "$work/root" -name "$library" -print -quit)" ] && continue
  owners=$(dpkg -S "*/$library" 2>/dev/null | sed 's/: .*//; s/, /\n/g; s/:.*//' | sort -u)
  check "dependency for $library ($owners)" test -n "$(comm -12 <(echo "$owners") <(echo "$depends"))"
done
# Each package the programs need or may use, in the field that says how often they need it: ALSA
# and ICU, eSpeak NG, Speech Dispatcher and BrlAPI are opened with dlopen, so that no program
# links them; xdg-open is started, man-db shows the manual pages. The book is read with libzip,
# which the programs link, so unzip is no dependency.
list_of() { field "$1" | tr ',' '\n' | sed -E 's/^ *//; s/[ (].*//; s/:.*//' | sort -u; }
recommends=$(list_of Recommends)
suggests=$(list_of Suggests)
while IFS='|' read -r kind pattern what; do
  check "$what: $kind" grep -qxE "$pattern" <<<"${!kind}"
done <<'EOF_TABLE'
depends|libasound[0-9]*|ALSA
recommends|libicu[0-9]+|ICU
recommends|man-db|man-db
suggests|libespeak-ng[0-9]*|eSpeak NG
suggests|libspeechd[0-9]*|Speech Dispatcher
suggests|speech-dispatcher|the Speech Dispatcher daemon
suggests|brltty|BRLTTY
suggests|xdg-utils|xdg-open
EOF_TABLE
for heavy in unzip xdg-utils libicu libespeak-ng libspeechd speech-dispatcher brltty libbrlapi; do
  check "$heavy not a dependency" bash -c '! grep -q "^$0" <<<"$1"' "$heavy" "$depends"
done
check "sound and voice libraries not linked" \
  bash -c '! grep -qE "^lib(asound|espeak-ng|speechd|icu[a-z]*|brlapi)\.so" <<<"$0"' "$needed"
build_only=$(grep -xE '.*-dev|cmake|make|g\+\+|gcc|pkg-config|zip|sox|tmux|espeak-ng|libgtest.*|dpkg-dev' \
  <<<"$depends")
check "no build-only dependency" test -z "$build_only"
[ -z "$build_only" ] || echo "build-only: $build_only"

# Contents: the programs, the data, the manual pages and the example settings, owned by root.
contents=$(dpkg-deb -c "$deb")
paths=$(awk '{print $6}' <<<"$contents")
for file in ./usr/bin/livraud ./usr/bin/tarla ./usr/bin/xmlpartes \
            ./usr/share/audira/livraud/amostra.epub ./usr/share/audira/som/livraud/LVPROCES.wav \
            ./usr/share/audira/som/letras/_65.wav ./usr/share/audira/tarlatts/portug.nrl \
            ./usr/share/man/man1/livraud.1.gz ./usr/share/man/man1/tarla.1.gz \
            ./usr/share/doc/livraud/Audira.ini ./usr/share/doc/livraud/copyright \
            ./usr/share/doc/livraud/changelog.gz ./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/livraud/libmbrola.so; do
  check "contains $file" grep -qxF "$file" <<<"$paths"
done
for program in "$work"/root/usr/bin/*; do
  check "manual page for ${program##*/}" grep -qxF "./usr/share/man/man1/${program##*/}.1.gz" <<<"$paths"
done
# Compiled code lives outside /usr/share, without its symbols, and looks for libraries only in
# the package's own library folder.
for file in $(find "$work/root" -type f -exec sh -c 'head -c 4 "$1" | grep -q "^.ELF"' _ {} \; -print); do
  name=${file#"$work/root"}
  check "$name: not under /usr/share" test "${name#/usr/share/}" = "$name"
  check "$name: stripped" bash -c '! readelf -S "$0" | grep -qE "\.symtab|\.debug_"' "$file"
  runpath=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')
  check "$name: library search only in the package's folder" \
    bash -c '[ -z "$0" ] || [[ "$0" =~ ^\$ORIGIN/\.\./lib/[^/:]+/livraud$ ]]' "$runpath"
done
lintian_output=$(lintian --pedantic --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges')
check "lintian --pedantic: no error and no warning" bash -c '! grep -qE "^[EW]: " <<<"$0"' "$lintian_output"
[ -z "$lintian_output" ] || echo "$lintian_output"
check "no build-only programs" bash -c '! grep -qE "/(gerarvoz|[^/]*_tests|[^/]*_bench|xmlpartes_expat|consoledemo)$" <<<"$0"' "$paths"
check "no build stamps" bash -c '! grep -q "/\.gerarvoz$" <<<"$0"' "$paths"
check "everything under /usr" bash -c '! grep -qvE "^\./(usr/.*)?$" <<<"$0"' "$paths"
check "owned by root" bash -c '! awk "{print \$2}" <<<"$0" | grep -qvx root/root' "$contents"

# The packaged programs run and find the packaged data.
check "packaged livraud --version" test "$("$work/root/usr/bin/livraud" --version)" = "livraud $version"
check "packaged tarla speaks from its data" \
  grep -qE '^_ [0-9]+' <<<"$(printf 'Bom dia.\n' | "$work/root/usr/bin/tarla" --pho)"

finish
