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

# Dependencies: the package of every library the programs link, the programs livraud starts,
# and nothing that only builds.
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
check "dependency: xdg-utils" grep -qx xdg-utils <<<"$depends"
check "no dependency on unzip" test -z "$(grep -x unzip <<<"$depends")"
# ICU is opened with dlopen, so no program links it.
check "dependency: ICU" grep -qx 'libicu[0-9]*' <<<"$depends"
# So are ALSA, eSpeak NG and Speech Dispatcher, which no program may link: they would slow every start.
check "dependency: ALSA" grep -qx 'libasound[0-9]*' <<<"$depends"
check "dependency: eSpeak NG" grep -qx 'libespeak-ng[0-9]*' <<<"$depends"
check "dependency: Speech Dispatcher" grep -qx 'libspeechd[0-9]*' <<<"$depends"
check "sound and voice libraries not linked" bash -c '! grep -qE "^lib(asound|espeak-ng|speechd)\.so" <<<"$0"' "$needed"
# BrlAPI is opened with dlopen too, and only a Braille user needs it.
check "BRLTTY suggested" test "$(field Suggests)" = brltty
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
            ./usr/share/doc/livraud/Audira.ini; do
  check "contains $file" grep -qxF "$file" <<<"$paths"
done
check "no build-only programs" bash -c '! grep -qE "/(gerarvoz|[^/]*_tests|[^/]*_bench|xmlpartes_expat|consoledemo)$" <<<"$0"' "$paths"
check "no build stamps" bash -c '! grep -q "/\.gerarvoz$" <<<"$0"' "$paths"
check "everything under /usr" bash -c '! grep -qvE "^\./(usr/.*)?$" <<<"$0"' "$paths"
check "owned by root" bash -c '! awk "{print \$2}" <<<"$0" | grep -qvx root/root' "$contents"

# The packaged programs run and find the packaged data.
check "packaged livraud --version" test "$("$work/root/usr/bin/livraud" --version)" = "livraud $version"
check "packaged tarla speaks from its data" \
  grep -qE '^_ [0-9]+' <<<"$(printf 'Bom dia.\n' | "$work/root/usr/bin/tarla" --pho)"

finish
