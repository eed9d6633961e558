#!/usr/bin/env bash
# scripts/run.sh as a user runs it: the capture it reports stays in captures/
# of the checkout, which git ignores, under a path given as a Linux path.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail=0
check() {  # check <description> <command...>
  local what=$1; shift
  if "$@" >/dev/null 2>&1; then echo "ok: $what"; else echo "FAILED: $what" >&2; fail=1; fi
}

bash "$root/scripts/run.sh" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
cat "$log"
saved=$(sed -n 's/^saved: //p' "$log")
check "one capture is reported" test "$(grep -c '^saved: ' "$log")" = 1
check "its path is a Linux path in captures/ of the checkout ($saved)" \
  bash -c "[[ '$saved' == '$root/captures/'*.png && '$saved' != *'\\'* ]]"
check "the file is still there after the run" test -f "$saved"
check "the file is a PNG" bash -c "head -c8 '$saved' | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a'"
check "git ignores it" git -C "$root" check-ignore -q "$saved"
[[ -f $saved ]] && rm -f "$saved"
exit $fail
