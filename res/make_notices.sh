#!/usr/bin/env bash
# Regenerates res/notices.txt: the licence notices of the runtime libraries
# that the MinGW-w64 toolchain links statically into Fernwick.exe (-static
# -static-libgcc -static-libstdc++ with the posix thread model):
#   - libgcc and libstdc++: GPL v3 with the GCC Runtime Library Exception 3.1
#   - winpthreads: the MinGW-w64 POSIX threads library (expat licence)
#   - the MinGW-w64 C runtime (start-up code, libmingw32, libmingwex with
#     its gdtoa number conversions): ZPL 2.1, public domain, Lucent, David Gay
# The texts are taken verbatim from the toolchain's Debian packages. The output
# is UTF-8 without a byte-order mark and with CR LF line ends, because the
# notices window shows it unchanged in a multi-line edit control.
# Usage: res/make_notices.sh [output]   (default: res/notices.txt beside this script)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/notices.txt}

gpl3=/usr/share/common-licenses/GPL-3
gcc_copyright=/usr/share/doc/gcc-mingw-w64-base/copyright
mingw_copyright=/usr/share/doc/mingw-w64-common/copyright

for f in "$gpl3" "$gcc_copyright" "$mingw_copyright"; do
  [[ -r $f ]] || { echo "make_notices: missing $f" >&2; exit 1; }
done

# Lines from the first line matching $2 up to the next line matching $3
# (inclusive); fails when the start or the end is not found, so that a changed
# source file cannot silently produce a truncated notice.
section() {
  local file=$1 start=$2 end=$3 text
  text=$(awk -v s="$start" -v e="$end" '
    !on && $0 ~ s { on = 1 }
    on { print; if ($0 ~ e) { done = 1; exit } }
    END { if (!done) exit 1 }' "$file") || {
    echo "make_notices: section /$start/ .. /$end/ not found in $file" >&2
    exit 1
  }
  printf '%s\n' "$text"
}

# Whole paragraphs (blank-line separated) of a Debian machine-readable copyright
# file whose first line matches $2, rendered as plain text: the licence text
# after the "License:" line loses its one-space indent and " ." becomes an
# empty line.
debian_paragraphs() {
  local file=$1 first=$2 text
  text=$(awk -v f="$first" '
    BEGIN { RS = ""; n = 0 }
    { split($0, lines, "\n") }
    lines[1] ~ f {
      if (n++) print ""
      body = 0
      for (i = 1; i in lines; i++) {
        line = lines[i]
        if (body) {
          if (line == " .") line = ""
          else sub(/^ /, "", line)
        }
        if (line ~ /^License:/) body = 1
        print line
      }
    }
    END { if (!n) exit 1 }' "$file") || {
    echo "make_notices: no paragraph /$first/ in $file" >&2
    exit 1
  }
  printf '%s\n' "$text"
}

rule='========================================================================'

generate() {
  cat <<'EOF'
Third-party software notices

Fernwick.exe is built with the GNU Compiler Collection for MinGW-w64. The
following runtime libraries of that toolchain are linked into the program
file; their copyright notices and licence terms are reproduced below.

  1. The GCC runtime library (libgcc) and the GNU C++ Library (libstdc++):
     GNU General Public License version 3, with the GCC Runtime Library
     Exception, version 3.1.
  2. winpthreads, the POSIX threads library of the MinGW-w64 project:
     MIT (expat) licence.
  3. The MinGW-w64 C runtime (start-up code, libmingw32 and libmingwex):
     Zope Public License 2.1, public domain, and the Lucent and David M. Gay
     licences of its number conversion code (gdtoa).

EOF
  echo "$rule"
  echo "1. GCC runtime library (libgcc) and GNU C++ Library (libstdc++)"
  echo "$rule"
  echo
  section "$gcc_copyright" '^GCC is Copyright' 'for more details\.$'
  echo
  section "$gcc_copyright" '^The following runtime libraries are licensed' '^ - libvtv$'
  echo
  echo
  section "$gcc_copyright" '^GCC RUNTIME LIBRARY EXCEPTION$' 'requirements of the license of GCC\.$'
  echo
  echo
  cat "$gpl3"
  echo
  echo "$rule"
  echo "2. winpthreads (MinGW-w64 POSIX threads library)"
  echo "$rule"
  echo
  # The library's own sources, its public headers and the public-domain
  # sources it contains; the tests and the DLL-only helpers are not linked.
  debian_paragraphs "$mingw_copyright" '^Files: mingw-w64-libraries/winpthreads/\*$'
  echo
  debian_paragraphs "$mingw_copyright" '^Files: mingw-w64-libraries/winpthreads/include/pthread\.h$'
  echo
  debian_paragraphs "$mingw_copyright" '^Files: mingw-w64-libraries/winpthreads/src/clock\.c$'
  echo
  debian_paragraphs "$mingw_copyright" '^License: expat$'
  echo
  debian_paragraphs "$mingw_copyright" '^License: public-domain$'
  echo
  echo "$rule"
  echo "3. MinGW-w64 C runtime (start-up code, libmingw32, libmingwex)"
  echo "$rule"
  echo
  # The project-wide notice, the public-domain start-up code (its licence
  # text is the one above) and gdtoa, which printf and strtod use.
  debian_paragraphs "$mingw_copyright" '^Files: \*$'
  echo
  debian_paragraphs "$mingw_copyright" '^Files: mingw-w64-crt/crt/\*$'
  echo
  debian_paragraphs "$mingw_copyright" '^Files: mingw-w64-crt/gdtoa/\*$'
  echo
  debian_paragraphs "$mingw_copyright" '^Files: mingw-w64-crt/gdtoa/qnan\.c$'
}

tmp=$(mktemp "$out.XXXXXX")
trap 'rm -f "$tmp"' EXIT
# Trailing blanks are dropped and every line end becomes CR LF.
generate | sed -e 's/[[:space:]]*$//' -e 's/$/\r/' >"$tmp"
if LC_ALL=C grep -q '[^[:print:][:space:]]' "$tmp"; then
  echo "make_notices: unexpected control or non-ASCII characters" >&2
  exit 1
fi
chmod 644 "$tmp"
mv "$tmp" "$out"
trap - EXIT
echo "make_notices: wrote $out ($(wc -c <"$out") bytes)"
