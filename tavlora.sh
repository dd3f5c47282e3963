#!/usr/bin/env bash
# Tavlora's two entry points:
#   ./tavlora.sh run    install what is missing, build, start the application
#   ./tavlora.sh test   install what is missing, build with sanitizers, run every test
#   ./tavlora.sh fuzz [target] [seconds]
#                       build the readers' fuzzer with clang and run one target, or every target
#                       one after another, for the seconds given (60 unless told)
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

packages_file=scripts/debian-packages.txt
jobs=$(nproc)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_dependencies() {
  local wanted missing=()
  mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$packages_file")
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local dir=$1; shift
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/tavlora-ccache}
  # Room for both builds (sanitizer and release) of a few checkouts, so none evicts the others.
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-16G}
  # Paths relative to the checkout, so other checkouts of the tree share cached objects.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

with_display() {
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; fi
}

case "${1:-}" in
  run)
    install_dependencies
    configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_SANITIZE=OFF -DTAV_BUILD_TESTS=OFF
    shift
    with_display build/release/tavlora "$@"
    ;;
  test)
    install_dependencies
    configure_and_build build/test -DCMAKE_BUILD_TYPE=Debug -DTAV_SANITIZE=ON
    export TAVLORA_TMPDIR
    TAVLORA_TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/tavlora-test.XXXXXX")
    trap 'rm -rf "$TAVLORA_TMPDIR"' EXIT
    # Each test program starts an X server of its own (tests/support/own-display.sh).
    ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 1200
    ;;
  fuzz)
    install_dependencies
    CC=clang CXX=clang++ configure_and_build build/fuzz -DCMAKE_BUILD_TYPE=Debug -DTAV_BUILD_FUZZERS=ON -DTAV_BUILD_TESTS=OFF -DTAV_BUILD_BENCH=OFF
    fuzzer=build/fuzz/tests/fuzz/tavlora-fuzz
    targets=${2:-$(TAVLORA_FUZZ_TARGET=list "$fuzzer")}
    seconds=${3:-60}
    export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp" LP_NUM_THREADS=2
    # The fuzzer's scratch folder (imported groups are saved, and every save waits for the disk)
    # on a memory file system where there is one: three times as many inputs a second.
    [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
    for target in $targets; do
      # Each target grows its corpus from its seeds; what it finds lands in its findings folder,
      # which the test run replays.
      corpus=build/fuzz/corpus/$target findings=tests/fuzz/findings/$target
      mkdir -p "$corpus" "$findings"
      echo "Fuzzing $target for $seconds s"
      TAVLORA_FUZZ_TARGET=$target TAVLORA_FUZZ_SEEDS=$corpus with_display "$fuzzer" -max_total_time="$seconds" \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus"
    done
    ;;
  *)
    echo "usage: $0 run|test|fuzz [target] [seconds]" >&2
    exit 2
    ;;
esac
