#!/usr/bin/env bash
# Builds the portable package dist/Fernwick-<version>-win32.zip: the stripped
# 32-bit Fernwick.exe, its third-party notices as NOTICES.txt and a short
# read-me in Chinese and English (README.txt), in one folder of that name.
# Installs what is missing and builds the 32-bit program first. FW_DIST_DIR
# puts the archive elsewhere than dist/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" win32

version=$(sed -n 's/^project(Fernwick VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
name="Fernwick-$version-win32"
dist=${FW_DIST_DIR:-$root/dist}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

mkdir -p "$stage/$name" "$dist"
cp "$root/build/win32/Fernwick.exe" "$stage/$name/Fernwick.exe"
cp "$root/res/notices.txt" "$stage/$name/NOTICES.txt"
# Notepad on Windows 7 reads UTF-8 reliably only with a byte-order mark and
# shows line breaks only as CR LF.
{
  printf '\xef\xbb\xbf'
  sed -e "s/{VERSION}/$version/" -e 's/$/\r/' "$root/res/package_readme.txt"
} >"$stage/$name/README.txt"

rm -f "$dist/$name.zip"
# -X: no Unix owners or extra times; the archive lists only the files.
(cd "$stage" && touch -d "@$(stat -c %Y "$root/build/win32/Fernwick.exe")" "$name" "$name"/* &&
  zip -q -X -r "$dist/$name.zip" "$name")
echo "package: $dist/$name.zip"
