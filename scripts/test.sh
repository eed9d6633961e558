#!/usr/bin/env bash
# Installs what is missing, builds both widths and runs every test under
# wine64 on a private virtual display: first with one 1920x1080 monitor, then
# with two monitors side by side. Exits non-zero on any failure or when no
# test ran. Extra arguments go to ctest (e.g. -R unit).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" win32 win64

source "$root/scripts/wine-env.sh"
ro_dir=""
full_dir=""
cleanup() {
  [[ -n $ro_dir ]] && { umount "$ro_dir" 2>/dev/null || true; rm -rf "$ro_dir"; }
  [[ -n $full_dir ]] && { umount "$full_dir" 2>/dev/null || true; rm -rf "$full_dir"; }
  fw_env_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fw_env_start single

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

cd "$root/build/win64"
status=0
log="$FW_ENV_ROOT/ctest.log"
ctest --output-on-failure -L single "$@" 2>&1 | tee "$log" || status=1
fw_env_layout dual
ctest --output-on-failure -L dual "$@" 2>&1 | tee -a "$log" || status=1
if ! grep -qE '^[0-9]+% tests passed' "$log"; then
  echo "test: no test ran" >&2
  status=1
fi
exit $status
