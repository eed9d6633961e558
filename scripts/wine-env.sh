# Sourced by test.sh, run.sh and the benchmarks: a private X display, a private
# Wine prefix with the settings the program's tests rely on, a persistent
# wineserver, and a teardown that removes all of it.
#   fw_env_start [single|dual]   fw_env_layout single|dual   fw_env_stop
# With FW_WOW64_ROOT set to the root made by wow64-root.sh, Wine is the WoW64
# Wine 10 of that root (which runs 32-bit Windows code), entered with chroot;
# the mounts it needs are made by fw_env_start and undone by fw_env_stop.

FW_WINE=/usr/lib/wine/wine64
FW_WINESERVER=/usr/lib/wine/wineserver64
[[ -x $FW_WINESERVER ]] || FW_WINESERVER=$(command -v wineserver)
FW_WOW64_MOUNTS=()
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

fw__reg() { "$FW_WINE" 'C:\windows\system32\reg.exe' add "$@" /f >/dev/null 2>&1; }

# The screen size of a monitor layout.
fw__geometry() {
  case "$1" in
    single) echo 1920x1080 ;;
    dual)   echo 3200x1080 ;;   # 1920x1080 beside 1280x1024
    uhd)    echo 3840x2160 ;;
    *) echo "wine-env: unknown layout $1" >&2; return 2 ;;
  esac
}

# Starts Xvfb for a monitor layout on a free display number.
fw__start_x() {
  local layout=$1 n geometry
  geometry=$(fw__geometry "$layout")x24 || return 2
  for n in $(seq 91 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 "$geometry" -noreset -nolisten tcp +extension RANDR >"$FW_ENV_ROOT/xvfb.log" 2>&1 &
    FW_XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
      [[ -e /tmp/.X11-unix/X$n ]] && break
      kill -0 "$FW_XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    # Another run that took the same number at the same moment owns the
    # socket when ours has exited: its display would vanish under us.
    if [[ -e /tmp/.X11-unix/X$n ]] && kill -0 "$FW_XVFB_PID" 2>/dev/null &&
      [[ $(tr -d ' \n' </tmp/.X$n-lock 2>/dev/null) == "$FW_XVFB_PID" ]]; then
      export DISPLAY=":$n"
      break
    fi
    kill "$FW_XVFB_PID" 2>/dev/null || true
    wait "$FW_XVFB_PID" 2>/dev/null || true
    FW_XVFB_PID=""
  done
  [[ -n ${DISPLAY:-} ]] || { echo "wine-env: Xvfb did not start" >&2; return 1; }
  if [[ $layout == dual ]]; then
    # The first monitor takes over the screen output, replacing the automatic
    # monitor that would otherwise cover the whole screen as a third one.
    xrandr --setmonitor FW-1 1920/508x1080/286+0+0 screen >/dev/null
    xrandr --setmonitor FW-2 1280/338x1024/270+1920+0 none >/dev/null
  fi
  FW_LAYOUT=$layout
  export FW_LAYOUT
}

fw__stop_x() {
  if [[ -n ${FW_XVFB_PID:-} ]]; then
    kill "$FW_XVFB_PID" 2>/dev/null || true
    wait "$FW_XVFB_PID" 2>/dev/null || true
  fi
  FW_XVFB_PID=""
  unset DISPLAY
}

# Mounts what a run inside the WoW64 root sees of this machine: /tmp (the X
# socket, the prefix, the test folders), the checkout at its own path, /dev
# and /proc. Each is made a slave, so that undoing it never reaches back here.
fw__wow64_mount() {
  local root=$1 checkout=$2 target
  fw__wow64_bind() {  # fw__wow64_bind SOURCE TARGET
    mkdir -p "$2"
    mount --rbind "$1" "$2" && mount --make-rslave "$2" && FW_WOW64_MOUNTS+=("$2")
  }
  target="$root/proc"
  mount -t proc proc "$target" && FW_WOW64_MOUNTS+=("$target") || return 1
  fw__wow64_bind /dev "$root/dev" || return 1
  fw__wow64_bind /tmp "$root/tmp" || return 1
  fw__wow64_bind "$checkout" "$root$checkout" || return 1
}

fw__wow64_unmount() {
  local i
  for ((i = ${#FW_WOW64_MOUNTS[@]} - 1; i >= 0; i--)); do
    umount -R "${FW_WOW64_MOUNTS[i]}" 2>/dev/null || umount -R -l "${FW_WOW64_MOUNTS[i]}" 2>/dev/null || true
  done
  FW_WOW64_MOUNTS=()
}

# Commands named wine and wineserver that run the root's own inside it, in the
# caller's folder and environment (the tests read FW_* and GTEST_* variables).
fw__wow64_commands() {
  local root=$1 bin=$2 name target
  mkdir -p "$bin"
  for name in wine wineserver; do
    for target in /usr/lib/x86_64-linux-gnu/wine/$name /usr/lib/wine/$name /usr/bin/$name; do
      [[ -x $root$target ]] && break
    done
    cat >"$bin/$name" <<SCRIPT
#!/usr/bin/env bash
exec chroot '$root' /usr/bin/env HOME=/root PATH=/usr/lib/x86_64-linux-gnu/wine:/usr/bin:/bin \\
  /bin/sh -c 'cd "\$1" 2>/dev/null || cd /; shift; exec "\$@"' sh "\$PWD" '$target' "\$@"
SCRIPT
    chmod +x "$bin/$name"
  done
}

fw_env_start() {
  local layout=${1:-single}
  FW_ENV_ROOT=$(mktemp -d /tmp/fernwick-env.XXXXXX)
  export FW_ENV_ROOT
  export WINEPREFIX="$FW_ENV_ROOT/prefix"
  if [[ -n ${FW_WOW64_ROOT:-} ]]; then
    fw__wow64_mount "$FW_WOW64_ROOT" "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)" ||
      { echo "wine-env: the mounts of $FW_WOW64_ROOT could not be made" >&2; fw__wow64_unmount; return 1; }
    fw__wow64_commands "$FW_WOW64_ROOT" "$FW_ENV_ROOT/bin"
    FW_WINE=$FW_ENV_ROOT/bin/wine
    FW_WINESERVER=$FW_ENV_ROOT/bin/wineserver
  fi
  export FW_WINE
  if [[ ${FW_KEEP_DISPLAY:-0} == 1 && -n ${DISPLAY:-} ]]; then
    FW_LAYOUT=$layout   # the caller's display, as it is
  else
    unset DISPLAY
    fw__start_x "$layout" || return 1
  fi
  "$FW_WINE" wineboot -i </dev/null >/dev/null 2>&1 || true
  "$FW_WINESERVER" -w
  fw__reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
  fw__reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
  local face
  for face in "Microsoft YaHei UI" "Microsoft YaHei" "SimSun"; do
    fw__reg 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "WenQuanYi Micro Hei"
  done
  fw_env_layout "$layout"
}

# Switches the display to another layout; the prefix stays.
fw_env_layout() {
  local layout=$1
  "$FW_WINESERVER" -k 2>/dev/null || true
  "$FW_WINESERVER" -w 2>/dev/null || true
  if [[ ${FW_LAYOUT:-} != "$layout" ]]; then
    fw__stop_x
    fw__start_x "$layout" || return 1
  fi
  # Wine 10 leaves a popup that covers a whole monitor black and deaf to
  # input when no window manager runs; inside its virtual desktop it behaves.
  # The virtual desktop is one monitor, so the two-monitor layout goes without.
  if [[ -n ${FW_WOW64_ROOT:-} && $layout != dual ]]; then
    fw__reg 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default
    fw__reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d "$(fw__geometry "$layout")"
  else
    "$FW_WINE" 'C:\windows\system32\reg.exe' delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
  fi
  # Wine reads several monitors from Xinerama only when it does not use XRandR.
  if [[ $layout == dual ]]; then
    fw__reg 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N
  else
    "$FW_WINE" 'C:\windows\system32\reg.exe' delete 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /f >/dev/null 2>&1 || true
  fi
  "$FW_WINESERVER" -k 2>/dev/null || true
  "$FW_WINESERVER" -w 2>/dev/null || true
  "$FW_WINESERVER" -p </dev/null >/dev/null 2>&1
  # Start the prefix's background services now, detached from our output:
  # started by a test instead, they would inherit its pipes and keep them open.
  "$FW_WINE" 'C:\windows\system32\cmd.exe' /c exit </dev/null >/dev/null 2>&1 || true
}

fw_env_stop() {
  if [[ -n ${WINEPREFIX:-} && -d ${WINEPREFIX:-/nonexistent} ]]; then
    "$FW_WINESERVER" -k 2>/dev/null || true
    "$FW_WINESERVER" -w 2>/dev/null || true
  fi
  fw__stop_x
  fw__wow64_unmount
  if [[ -n ${FW_ENV_ROOT:-} && $FW_ENV_ROOT == /tmp/fernwick-env.* ]]; then
    rm -rf "$FW_ENV_ROOT"
  fi
  FW_ENV_ROOT=""
}
