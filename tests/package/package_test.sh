#!/usr/bin/env bash
# The portable package as a user unpacks it: exactly the program, its notices
# and the read-me, in one folder; the program is the stripped 32-bit build
# that names its separate debug file. Runs on the Linux side (no Wine).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # check <description> <command...>
  local what=$1; shift
  if "$@" >/dev/null 2>&1; then echo "ok: $what"; else echo "FAILED: $what" >&2; fail=1; fi
}

FW_DIST_DIR="$work/dist" bash "$root/scripts/package.sh" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log" >&2; exit 1; }
version=$(sed -n 's/^project(Fernwick VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name="Fernwick-$version-win32"
zip="$work/dist/$name.zip"
check "archive $name.zip exists" test -f "$zip"
check "version is 0.3.0 as the package name says" test "$version" = 0.3.0

listing=$(unzip -Z1 "$zip" | grep -v '/$' | sort | tr '\n' ' ')
expected="$name/Fernwick.exe $name/NOTICES.txt $name/README.txt "
check "archive holds exactly the program, notices and read-me (got: $listing)" test "$listing" = "$expected"

unzip -q "$zip" -d "$work/out"
dir="$work/out/$name"
exe="$dir/Fernwick.exe"
check "the exe is a PE32 GUI program for 32-bit x86" bash -c "file -b '$exe' | grep -q '^PE32 executable (GUI) Intel 80386'"
check "the exe is the build's shipped file" cmp "$exe" "$root/build/win32/Fernwick.exe"
# test.sh notes the exe the 32-bit suites ran; the package must carry that file.
if [[ -n ${FW_TESTED_EXE_SHA256:-} ]]; then
  check "the exe is the one the 32-bit suites ran" test "$(sha256sum <"$exe" | cut -d' ' -f1)" = "$FW_TESTED_EXE_SHA256"
fi
size=$(stat -c %s "$exe")
check "the exe with all its resources is at most 900 KB ($size bytes)" test "$size" -le $((900 * 1024))
check "the exe carries no symbol table" bash -c "i686-w64-mingw32-nm '$exe' 2>&1 | grep -q 'no symbols'"
check "the exe carries no debug sections" bash -c "! i686-w64-mingw32-objdump -h '$exe' | grep -q '\\.debug_'"
check "the exe names its debug file" bash -c "i686-w64-mingw32-objdump -h '$exe' | grep -q '\\.gnu_debuglink'"
check "the debug file beside the build holds the symbols" \
  bash -c "i686-w64-mingw32-nm '$root/build/win32/Fernwick.exe.debug' | grep -q 'wWinMain'"
check "the debug file is not shipped" bash -c "! unzip -Z1 '$zip' | grep -q '\\.debug'"
check "notices are the program's notices" cmp "$dir/NOTICES.txt" "$root/res/notices.txt"
readme="$dir/README.txt"
check "read-me starts with a UTF-8 byte-order mark" bash -c "head -c3 '$readme' | od -An -tx1 | grep -q 'ef bb bf'"
check "read-me has CR LF line ends" bash -c "! grep -qv \$'\\r\$' '$readme'"
for text in "Fernwick 蕨影匣 $version" "便携式" "portable screenshot utility" "Fernwick.ini" \
            "Ctrl+Shift+F2" "Ctrl+Shift+F3" "Ctrl+Shift+F4" "区域截图" "region capture" "NOTICES.txt"; do
  check "read-me mentions '$text'" grep -qF "$text" "$readme"
done
exit $fail
