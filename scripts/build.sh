#!/usr/bin/env bash
# Builds both widths: build/win32 (the shipped PE32 artifact) and build/win64
# (the build the tests run under wine64). Usage:
#   build.sh [--only target[,target...]] [win32|win64]...
# --only builds just the named CMake targets (and what they need) instead of
# everything, e.g. the program and the test helper without the test suites.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
only=()
if [[ ${1:-} == --only ]]; then
  IFS=, read -r -a only <<<"${2:?build: --only needs a list of targets}"
  shift 2
fi
targets=("$@")
((${#targets[@]})) || targets=(win32 win64)
for t in "${targets[@]}"; do
  case "$t" in
    # The shipped build, with the test programs beside it: the 32-bit suites
    # run this very exe, stripped as it is packed.
    win32) chain=i686; extra="-DFW_BUILD_TESTS=ON -DFW_BUILD_BENCH=OFF -DFW_LEAN_RELEASE=ON" ;;
    win64) chain=x86_64; extra="-DFW_LEAN_RELEASE=OFF" ;;
    *) echo "build: unknown target $t" >&2; exit 2 ;;
  esac
  dir="$root/build/$t"
  launcher=""
  # A compiler cache, when the machine has one, spares rebuilding unchanged sources.
  # Paths are taken relative to the checkout, so that another checkout of the
  # same sources (a second work tree, CI's fresh clone) hits the same entries.
  if command -v ccache >/dev/null; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  fi
  # Configured every time (quick when nothing changed), so that a build folder
  # made before an option was added gets it too.
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release $extra $launcher \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$chain.cmake" >/dev/null
  if ((${#only[@]})); then
    cmake --build "$dir" --target "${only[@]}" -- -j"$(nproc)"
  else
    cmake --build "$dir" -- -j"$(nproc)"
  fi
done
