#!/usr/bin/env bash
# CTest's emulator: runs a Windows test executable under wine64 in the prefix
# and on the display that wine-env.sh prepared.
if [[ -z ${WINEPREFIX:-} || -z ${DISPLAY:-} ]]; then
  echo "wine-run: no prefix or display; run the tests through scripts/test.sh" >&2
  exit 2
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
exec /usr/lib/wine/wine64 "$@"
