#!/usr/bin/env bash
# Makes (once) and checks the Debian sid root whose Wine runs 32-bit Windows
# code in WoW64 mode, so that the shipped 32-bit program can be tested here.
# Debian 12's own Wine runs only 64-bit Windows code. Idempotent: a root that
# passed its checks is reused as it is. Prints the root's path on success.
#   FW_WOW64_ROOT   where the root lives (default /var/cache/fernwick/sid-wow64)
set -euo pipefail
root_dir=${FW_WOW64_ROOT:-/var/cache/fernwick/sid-wow64}
stamp="$root_dir/.fernwick-ready"
min_version="10.0~repack-12"
packages=(wine wine64 libwine fonts-wqy-microhei xdotool)

fail() { echo "wow64-root: $*" >&2; exit 1; }

# The Wine library folder of the root holds i386-windows beside x86_64-windows;
# only WoW64 builds fill it.
check_root() {
  local v dir count
  v=$(chroot "$root_dir" dpkg-query -W -f='${Version}' libwine 2>/dev/null) || { echo "libwine is not installed in $root_dir"; return 1; }
  dpkg --compare-versions "$v" ge "$min_version" || { echo "libwine $v in $root_dir is older than $min_version (no WoW64)"; return 1; }
  dir="$root_dir/usr/lib/x86_64-linux-gnu/wine/i386-windows"
  count=$(find "$dir" -maxdepth 1 -name '*.dll' 2>/dev/null | wc -l)
  ((count > 100)) || { echo "$dir holds $count DLLs: this Wine cannot run 32-bit Windows code"; return 1; }
  [[ -x $root_dir/usr/bin/xdotool ]] || { echo "xdotool is missing in $root_dir"; return 1; }
  return 0
}

if [[ -f $stamp ]] && why=$(check_root); then
  echo "$root_dir"
  exit 0
fi

[[ $(id -u) -eq 0 ]] || fail "making the root needs root (debootstrap, chroot)"
command -v debootstrap >/dev/null || fail "debootstrap is missing (scripts/setup.sh installs it)"

# The mirror the machine already uses for Debian's packages.
mirror=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v security | head -n1 || true)
[[ -n $mirror ]] || mirror=$(grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}' | grep -v security | head -n1 || true)
[[ -n $mirror ]] || fail "no Debian mirror found in the machine's apt sources"

start=$(date +%s)
rm -rf "$root_dir"
mkdir -p "$(dirname "$root_dir")"
echo "wow64-root: making a Debian sid root in $root_dir from $mirror" >&2
debootstrap --variant=minbase --arch=amd64 sid "$root_dir" "$mirror" >"$root_dir.log" 2>&1 \
  || { tail -n 20 "$root_dir.log" >&2; fail "debootstrap failed (log: $root_dir.log)"; }

# The sid index may carry a validity date already past on this machine's
# clock: this root alone is told not to check it.
echo 'Acquire::Check-Valid-Until "false";' >"$root_dir/etc/apt/apt.conf.d/99fernwick-no-valid-until"
cp /etc/resolv.conf "$root_dir/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root_dir/proc"
trap 'umount "$root_dir/proc" 2>/dev/null || true' EXIT
chroot "$root_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
  sh -c "apt-get update -qq && apt-get install -y -qq --no-install-recommends ${packages[*]}" >>"$root_dir.log" 2>&1 \
  || { tail -n 20 "$root_dir.log" >&2; fail "installing ${packages[*]} in the root failed (log: $root_dir.log)"; }
chroot "$root_dir" apt-get clean >/dev/null 2>&1 || true
umount "$root_dir/proc"
trap - EXIT

why=$(check_root) || fail "$why"
touch "$stamp"
echo "wow64-root: ready in $(( $(date +%s) - start )) s" >&2
echo "$root_dir"
