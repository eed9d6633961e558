#!/usr/bin/env bash
# CTest's emulator: runs a Windows test executable under the Wine, in the
# prefix and on the display that wine-env.sh prepared (wine64 here, or the
# WoW64 Wine of the 32-bit run).
if [[ -z ${WINEPREFIX:-} || -z ${DISPLAY:-} ]]; then
  echo "wine-run: no prefix or display; run the tests through scripts/test.sh" >&2
  exit 2
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
exec "${FW_WINE:-/usr/lib/wine/wine64}" "$@"
