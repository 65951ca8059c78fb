#!/usr/bin/env bash
# Set-up, build and run or test LIVRAUD on a Debian machine.
#   ./build.sh run [BOOK.epub [OUT.txt]]   install what is missing, build, convert BOOK (else the sample book)
#   ./build.sh test                        install what is missing, build with sanitizers, run every test
#   ./build.sh bench                       install the peers too, build optimised, run the benchmarks
#   ./build.sh package                     build optimised and make the Debian package build/livraud_*.deb
#   ./build.sh fuzz [TARGET|all [SECONDS [FLAG...]]] build the fuzz harnesses with clang and libFuzzer
#                                          and run one or all of them, 60 s each by default; any FLAGs
#                                          go to libFuzzer (README, Fuzzing)
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-run}
[ $# -gt 0 ] && shift

packages=(g++ cmake make pkg-config libgtest-dev libasound2-dev libespeak-ng-dev espeak-ng espeak-ng-data
          libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng libzip-dev libdeflate-dev unzip zip tmux libexpat1-dev
          libxml2-dev libicu-dev python3 wbrazilian sox dpkg-dev file man-db libbrlapi-dev brltty lintian
          libmp3lame-dev libavformat-dev libavcodec-dev libavutil-dev ffmpeg daisy-player alsa-utils epubcheck)
[ "$mode" = fuzz ] && packages+=(clang llvm)
[ "$mode" = bench ] && packages+=(pandoc hyperfine libbenchmark-dev time python3-numpy python3-scipy lame)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  # Packages are installed as root: directly, or through sudo, which may ask for the password on
  # the terminal. Without either, say in one line what to run instead.
  as_root=()
  install_line="apt-get install --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "build.sh: installing packages needs root and there is no sudo; as root run: apt-get update && $install_line" >&2
      exit 1
    fi
    if ! sudo -n true 2>/dev/null && ! { : </dev/tty; } 2>/dev/null; then
      echo "build.sh: sudo asks for a password and there is no terminal; run: sudo apt-get update && sudo $install_line" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
# The optimised build, which the package is made from, carries Debian's hardening flags.
release() {
  local -x DEB_BUILD_MAINT_OPTIONS=hardening=+all
  local cppflags ldflags
  cppflags=$(dpkg-buildflags --get CPPFLAGS) ldflags=$(dpkg-buildflags --get LDFLAGS)
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
}
case "$mode" in
  run)
    release
    # livraud with the data it reads: the recorded voice, the sample book, and the own speech
    # engine's language files, voice and synthesizer library.
    cmake --build build -j "$jobs" --target livraud voice_data amostra_book tts_data mbrola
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
    release
    cmake --build build -j "$jobs"
    for b in bench/*.sh; do bash "$b" build; done
    ;;
  package)
    release
    cmake --build build -j "$jobs"
    (cd build && cpack -G DEB)
    ;;
  fuzz)
    # New corpus entries are kept in tests/fuzz/corpus/<target>/ (outside git), failing inputs in
    # tests/fuzz/crashes/<target>/, which the test suite replays once they are mended.
    only=${1:-all}
    seconds=${2:-60}
    shift $(( $# < 2 ? $# : 2 ))
    targets=()
    for source in tests/fuzz/*_fuzz.cpp; do
      name=$(basename "$source" _fuzz.cpp)
      [ "$only" = all ] || [ "$only" = "$name" ] && targets+=("$name")
    done
    if [ ${#targets[@]} -eq 0 ]; then
      echo "no fuzz target $only; there are: $(basename -s _fuzz.cpp tests/fuzz/*_fuzz.cpp | tr '\n' ' ')" >&2
      exit 2
    fi
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DLIVRAUD_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" >/dev/null
    cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"
    failed=()
    for name in "${targets[@]}"; do
      corpus=tests/fuzz/corpus/$name crashes=tests/fuzz/crashes/$name
      mkdir -p "$corpus" "$crashes"
      echo "== fuzz $name for $seconds s"
      seeds=(build-fuzz/fuzz/seeds/"$name")
      [ -d tests/fuzz/seeds/"$name" ] && seeds+=(tests/fuzz/seeds/"$name")
      UBSAN_OPTIONS=print_stacktrace=1 build-fuzz/bin/fuzz_"$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes"/ "$@" "$corpus" "${seeds[@]}" "$crashes" \
        || failed+=("$name")
    done
    if [ ${#failed[@]} -gt 0 ]; then
      echo "fuzzing found faults in: ${failed[*]} (inputs in tests/fuzz/crashes/)" >&2
      exit 1
    fi
    ;;
  *) echo "usage: $0 run [BOOK.epub [OUT.txt]] | test | bench | package | fuzz [TARGET [SECONDS [FLAG...]]]" >&2; exit 2 ;;
esac
