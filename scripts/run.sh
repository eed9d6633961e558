#!/usr/bin/env bash
# Installs what is missing, builds, and runs Fernwick under wine64: it starts
# the program, shows that it is up (host window and tray icon), asks it for a
# full-screen capture and prints the saved PNG's path, then exits it.
# Without DISPLAY a private Xvfb is started. --stay keeps it running until Ctrl+C.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
stay=0
[[ ${1:-} == --stay ]] && stay=1
"$root/scripts/setup.sh"
"$root/scripts/build.sh" win32 win64

source "$root/scripts/wine-env.sh"
trap 'fw_env_stop' EXIT
[[ -n ${DISPLAY:-} ]] && export FW_KEEP_DISPLAY=1
fw_env_start single

work="$FW_ENV_ROOT/Fernwick"
mkdir -p "$work"
cp "$root/build/win64/Fernwick.exe" "$work/"
win_work="Z:${work//\//\\}"
echo "Fernwick: starting $win_work\\Fernwick.exe on display $DISPLAY"
"$FW_WINE" "$win_work\\Fernwick.exe" </dev/null >/dev/null 2>&1 &
app_pid=$!

status=0
"$FW_WINE" "$root/build/win64/tests/fw_test_helper.exe" probe capture "$win_work" || status=$?
if ((stay)) && ((status == 0)); then
  echo "Fernwick is running; press Ctrl+C to end it."
  wait "$app_pid" || true
fi
# End it through its own exit path.
"$FW_WINE" 'C:\windows\system32\taskkill.exe' /im Fernwick.exe >/dev/null 2>&1 || true
wait "$app_pid" 2>/dev/null || true
exit $status
