#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the run need.
# Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail

FW_PACKAGES=(
  cmake ninja-build file
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools
  googletest
  wine wine64
  xvfb xauth xdotool x11-xserver-utils
  imagemagick scrot fonts-wqy-microhei
  zip unzip
  ccache gcc libc6-dev debootstrap
  python3-pil
)

missing=()
for p in "${FW_PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The posix thread variant of the cross compilers is required (std::mutex).
for t in i686 x86_64; do
  command -v "$t-w64-mingw32-g++-posix" >/dev/null || { echo "setup: $t-w64-mingw32-g++-posix missing" >&2; exit 1; }
done
[[ -x /usr/lib/wine/wine64 ]] || { echo "setup: /usr/lib/wine/wine64 missing" >&2; exit 1; }
