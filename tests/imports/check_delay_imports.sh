#!/usr/bin/env bash
# The delay-import check on the finished programs: the installers of this build (and the x86
# release installer when it has been built) pass it; copies of a delay-loading program with an
# emptied import slot or an unknown function name fail it, naming the function; in a 32-bit
# build, the program linked against the bare delay-load library (the faulty link) fails it too.
#   check_delay_imports.sh CHECKER DLL_DIR DEF_DIR BITS IMPORTER UNANCHORED_IMPORTER INSTALLER...
set -uo pipefail
checker=$1 dll_dir=$2 def_dir=$3 bits=$4 importer=$5 unanchored=$6
shift 6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
check() { "$checker" --dll-dir "$dll_dir" --def-dir "$def_dir" "$@"; }
# rejected WHAT EXE TEXT: the check fails on EXE and its output holds TEXT.
rejected() {
  local out status=0
  out=$(check "$2") || status=$?
  echo "$out"
  expect "$1 is rejected" test "$status" = 1
  expect "$1: the rejection says: $3" grep -qF -- "$3" <<<"$out"
}

for installer in "$@"; do
  [ -f "$installer" ] || { echo "skipped: no $installer"; continue; }
  expect "every delay-loaded function of $(basename "$installer") resolves" check "$installer"
  expect "$(basename "$installer") has its delay-import directory" grep -q "delay-loads" <<<"$(check "$installer")"
done
expect "the delay-loading fixture passes" check "$importer"

here=$(dirname "$0")
python3 "$here/break_delay_import.py" "$checker" slot InternetCrackUrlW "$importer" "$work/empty-slot.exe"
rejected "a program with an emptied import slot" "$work/empty-slot.exe" "InternetCrackUrlW: its slot holds no thunk"
python3 "$here/break_delay_import.py" "$checker" name InternetCrackUrlW "$importer" "$work/unknown-name.exe"
rejected "a program importing a function no library exports" "$work/unknown-name.exe" "QnternetCrackUrlW: not exported by"
if [ "$bits" = 32 ]; then
  rejected "the program linked without its stubs kept" "$unanchored" "InternetCrackUrlW: its slot holds no thunk"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
