#!/usr/bin/env bash
# The installer's load-time imports against the libraries every supported Windows takes from
# its system folder: the x64 build, the x86 build when it has been built (scripts/test.sh builds
# it first; its own build runs the same check), and a program that imports version.dll, which
# the check must reject.
#   check_imports.sh CHECKER OBJDUMP X64_EXE X86_EXE VERSION_IMPORTER_EXE
set -uo pipefail
checker=$1 objdump=$2 x64=$3 x86=$4 importer=$5
failures=0
expect() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

expect "the x64 installer imports only system libraries" "$checker" --objdump "$objdump" "$x64"
if [ -f "$x86" ]; then
  expect "the x86 installer imports only system libraries" "$checker" --objdump "$objdump" "$x86"
else
  echo "skipped: no x86 installer at $x86 (its build runs the same check)"
fi
out=$("$checker" --objdump "$objdump" "$importer") && rejected=0 || rejected=1
echo "$out"
expect "a program that imports version.dll at load time is rejected" test "$rejected" = 1
expect "the rejection names version.dll" grep -qi "imports version.dll at load time" <<<"$out"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
