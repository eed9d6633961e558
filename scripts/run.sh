#!/usr/bin/env bash
# Installs what is missing, builds, and runs Fernwick under wine64: it starts
# the program, shows that it is up (host window and tray icon), asks it for a
# full-screen capture and prints the saved PNG's path, then exits it. Captures
# are kept in captures/ of the checkout (ignored by git), also those taken
# with --stay. Without DISPLAY a private Xvfb is started. --stay keeps it
# running until Ctrl+C.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
stay=0
[[ ${1:-} == --stay ]] && stay=1
"$root/scripts/setup.sh"
# Only what this script runs: the 64-bit program and the helper that asks it
# for a capture (the test suites and the 32-bit build come with test.sh).
"$root/scripts/build.sh" --only Fernwick,fw_test_helper win64

source "$root/scripts/wine-env.sh"
trap 'fw_env_stop' EXIT
[[ -n ${DISPLAY:-} ]] && export FW_KEEP_DISPLAY=1
fw_env_start single

work="$FW_ENV_ROOT/Fernwick"
captures="$root/captures"
mkdir -p "$work" "$captures"
cp "$root/build/win64/Fernwick.exe" "$work/"
win_work="Z:${work//\//\\}"
win_captures="Z:${captures//\//\\}"
# The program's settings file (UTF-16 with its byte-order mark) sends the
# captures to the kept folder; the program itself stays in the run's folder.
{
  printf '\xff\xfe'
  printf '[Fernwick]\r\nFolder=%s\r\nStartupTray=1\r\n' "$win_captures" | iconv -f UTF-8 -t UTF-16LE
} >"$work/Fernwick.ini"
echo "Fernwick: starting $win_work\\Fernwick.exe on display $DISPLAY"
"$FW_WINE" "$win_work\\Fernwick.exe" </dev/null >/dev/null 2>&1 &
app_pid=$!

status=0
probe=$("$FW_WINE" "$root/build/win64/tests/fw_test_helper.exe" probe capture "$win_captures" | tr -d '\r') ||
  status=$?
# The helper names the file as Wine sees it (Z:\...); the user gets the Linux path.
while IFS= read -r line; do
  if [[ $line == saved:* ]]; then
    echo "saved: $captures/${line##*\\}"
  else
    echo "$line"
  fi
done <<<"$probe"
if ((stay)) && ((status == 0)); then
  echo "Fernwick is running; press Ctrl+C to end it."
  wait "$app_pid" || true
fi
# End it through its own exit path.
"$FW_WINE" 'C:\windows\system32\taskkill.exe' /im Fernwick.exe >/dev/null 2>&1 || true
wait "$app_pid" 2>/dev/null || true
exit $status
