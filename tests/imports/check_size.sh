#!/usr/bin/env bash
# The installer's code size (the executable without its resources section) against a ceiling:
# this build's installer, and the x86 release build when it has been built (scripts/test.sh
# builds it first).
#   check_size.sh CODE_SIZE_TOOL THIS_EXE THIS_LIMIT_KIB X86_EXE X86_LIMIT_KIB
set -uo pipefail
tool=$1
failures=0
# check EXE LIMIT_KIB
check() {
  local out
  if out=$("$tool" --limit "$2" "$1"); then
    echo "ok: $1: $(sed -n 's/^code //p' <<<"$out") bytes of code, at most $2 KiB"
  else
    echo "FAILED: $1: $(tr '\n' ' ' <<<"$out")"
    failures=$((failures + 1))
  fi
}
check "$2" "$3"
if [ -f "$4" ]; then check "$4" "$5"; else echo "skipped: no x86 installer at $4"; fi
[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
