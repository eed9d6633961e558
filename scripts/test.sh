#!/usr/bin/env bash
# Installs what is missing, builds both widths and runs every suite on each:
# the x86_64 build under Debian 12's wine64 (Wine 8), and the shipped 32-bit
# build, the stripped Fernwick.exe that goes into the package, under the WoW64
# Wine 10 of a Debian sid root (scripts/wow64-root.sh), inside Wine's virtual
# desktop. Each run gets its own private virtual display and prefix, first
# with one 1920x1080 monitor, then with two monitors side by side. Both widths
# are always built, test programs included. Exits non-zero on any failure or
# when no test ran. Extra arguments go to ctest (e.g. -R unit).
#   FW_WIDTHS="64" or "32"   one width alone (default: both where the kernel
#                            runs 32-bit code, else the 64-bit one)
#   FW_WIDTHS="64w10"        the x86_64 build under the WoW64 root's Wine 10
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" win32 win64

# WoW64 needs a kernel that runs 32-bit code inside 64-bit processes; one
# started with IA-32 emulation off cannot run the 32-bit program at all.
ia32_code_runs() {
  local probe
  probe=$(mktemp /tmp/fernwick-ia32.XXXXXX)
  gcc -O0 -o "$probe" "$root/scripts/ia32-code-probe.c" 2>/dev/null && "$probe"
  local ok=$?
  rm -f "$probe"
  return $ok
}
if [[ -n ${FW_WIDTHS:-} ]]; then
  widths=$FW_WIDTHS
elif ia32_code_runs; then
  widths="64 32"
else
  widths="64"
  echo "test: this kernel runs no 32-bit code (IA-32 emulation is off), so the WoW64 Wine cannot run the" \
    "32-bit build: only its build is checked; the suites run the x86_64 build" >&2
fi
for w in $widths; do
  case "$w" in
    64 | 64w10) ;;
    32) ia32_code_runs || { echo "test: FW_WIDTHS asks for 32, but this kernel runs no 32-bit code" >&2; exit 1; } ;;
    *) echo "test: unknown width $w (FW_WIDTHS takes 64, 32 and 64w10)" >&2; exit 2 ;;
  esac
done
if [[ " $widths " == *" 32 "* || " $widths " == *" 64w10 "* ]]; then
  wow64_root=$("$root/scripts/wow64-root.sh")
  # The package test checks that it packs the very file these suites ran.
  FW_TESTED_EXE_SHA256=$(sha256sum <"$root/build/win32/Fernwick.exe" | cut -d' ' -f1)
  export FW_TESTED_EXE_SHA256
fi

source "$root/scripts/wine-env.sh"
ro_dir=""
full_dir=""
cleanup() {
  fw_env_stop
  [[ -n $ro_dir ]] && { umount "$ro_dir" 2>/dev/null || true; rm -rf "$ro_dir"; }
  [[ -n $full_dir ]] && { umount "$full_dir" 2>/dev/null || true; rm -rf "$full_dir"; }
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A folder that really cannot be written: root ignores permission bits, so a
# read-only bind mount stands in for a protected folder.
ro_dir=$(mktemp -d /tmp/fernwick-ro.XXXXXX)
echo keep >"$ro_dir/existing.txt"
if mount --bind "$ro_dir" "$ro_dir" 2>/dev/null && mount -o remount,ro,bind "$ro_dir" 2>/dev/null; then
  export FW_RO_DIR="Z:${ro_dir//\//\\}"
else
  echo "test: no read-only bind mount possible; those cases are skipped" >&2
  umount "$ro_dir" 2>/dev/null || true
fi

# A folder whose file system fills up after a few pages: a file can be
# created there, writing a picture into it fails with "disk full".
full_dir=$(mktemp -d /tmp/fernwick-full.XXXXXX)
if mount -t tmpfs -o size=64k tmpfs "$full_dir" 2>/dev/null; then
  export FW_FULL_DIR="Z:${full_dir//\//\\}"
else
  echo "test: no small file system possible; the disk-full case is skipped" >&2
fi

status=0
log=$(mktemp /tmp/fernwick-ctest.XXXXXX)
for w in $widths; do
  case "$w" in
    32)
      export FW_WOW64_ROOT=$wow64_root
      echo "test: the shipped 32-bit build under the WoW64 Wine 10 of $wow64_root"
      dir="$root/build/win32" ;;
    64w10)
      export FW_WOW64_ROOT=$wow64_root
      echo "test: the x86_64 build under the Wine 10 of $wow64_root"
      dir="$root/build/win64" ;;
    *)
      unset FW_WOW64_ROOT
      echo "test: the x86_64 build under wine64 (Wine 8)"
      dir="$root/build/win64" ;;
  esac
  fw_env_start single
  (cd "$dir" && ctest --output-on-failure -L single "$@") 2>&1 | tee -a "$log" || status=1
  fw_env_layout dual
  (cd "$dir" && ctest --output-on-failure -L dual "$@") 2>&1 | tee -a "$log" || status=1
  fw_env_stop
done
if ! grep -qE '^[0-9]+% tests passed' "$log"; then
  echo "test: no test ran" >&2
  status=1
fi
rm -f "$log"
exit $status
