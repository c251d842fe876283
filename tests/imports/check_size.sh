#!/usr/bin/env bash
# The installer's code size (the executable without its resources section) against a ceiling:
# the x64 build, and the x86 release build when it has been built (scripts/test.sh builds it
# first).
#   check_size.sh CODE_SIZE_TOOL LIMIT_KIB X64_EXE X86_EXE
set -uo pipefail
tool=$1 limit=$2 x64=$3 x86=$4
failures=0
for exe in "$x64" "$x86"; do
  if [ "$exe" = "$x86" ] && [ ! -f "$x86" ]; then echo "skipped: no x86 installer at $x86"; continue; fi
  if out=$("$tool" --limit "$limit" "$exe"); then
    echo "ok: $exe: $(sed -n 's/^code //p' <<<"$out") bytes of code, at most $limit KiB"
  else
    echo "FAILED: $out"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
