#!/usr/bin/env bash
# Set-up, build and run or test LIVRAUD on a Debian machine.
#   ./build.sh run [BOOK.epub [OUT.txt]]   install what is missing, build, convert BOOK (else the sample book)
#   ./build.sh test                        install what is missing, build with sanitizers, run every test
#   ./build.sh bench                       install the peers too, build optimised, run the benchmarks
#   ./build.sh package                     build optimised and make the Debian package build/livraud_*.deb
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-run}
[ $# -gt 0 ] && shift

packages=(g++ cmake make pkg-config libgtest-dev libasound2-dev libespeak-ng-dev espeak-ng espeak-ng-data
          libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng unzip zip tmux libexpat1-dev
          libxml2-dev libicu-dev python3 wbrazilian sox dpkg-dev file man-db libbrlapi-dev brltty)
[ "$mode" = bench ] && packages+=(pandoc hyperfine libbenchmark-dev time python3-numpy python3-scipy)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
case "$mode" in
  run)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j "$jobs"
    # With no book given, convert the sample book shipped with the program.
    [ $# -eq 0 ] && set -- build/share/audira/livraud/amostra.epub
    exec build/bin/livraud "$@"
    ;;
  test)
    cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DLIVRAUD_SANITIZE=ON >/dev/null
    cmake --build build-test -j "$jobs"
    ctest --test-dir build-test --output-on-failure -j "$jobs"
    ;;
  bench)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j "$jobs"
    for b in bench/*.sh; do bash "$b" build; done
    ;;
  package)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j "$jobs"
    (cd build && cpack -G DEB)
    ;;
  *) echo "usage: $0 run [BOOK.epub [OUT.txt]] | test | bench | package" >&2; exit 2 ;;
esac
