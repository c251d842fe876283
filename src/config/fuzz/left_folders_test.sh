#!/usr/bin/env bash
# A merge target's run removes the folders that earlier runs left (a run that ends in a crash
# never reaches its clean-up at exit) and keeps those of the runs that still go on.
#   left_folders_test.sh FUZZER
set -uo pipefail
fuzzer=$1
base=/tmp
[ -d /dev/shm ] && base=/dev/shm                   # where the targets keep their folders
old=$(mktemp -d $base/qrt-config-fuzz-XXXXXX)       # from before the alive file
crashed=$(mktemp -d $base/qrt-config-fuzz-XXXXXX)   # its process is gone
running=$(mktemp -d $base/qrt-config-fuzz-XXXXXX)   # its process holds its alive file
touch "$crashed/alive" "$running/alive"
input=$(mktemp /tmp/qrt-left-folders-input.XXXXXX)
trap 'rm -rf "$old" "$crashed" "$running" "$input"' EXIT
exec {holder}<"$running/alive"
flock -x "$holder"

before=$(ls -d $base/qrt-config-fuzz-* | sort)
"$fuzzer" "$input" >/dev/null 2>&1 || { echo "FAIL: $fuzzer ended with $?"; exit 1; }
after=$(ls -d $base/qrt-config-fuzz-* 2>/dev/null | sort)

failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; failed=1; fi
}
check "a folder without an alive file is removed" '[ ! -e "$old" ]'
check "a folder whose alive file nobody holds is removed" '[ ! -e "$crashed" ]'
check "a folder whose alive file is held is kept" '[ -f "$running/alive" ]'
check "the run leaves no folder of its own" '[ -z "$(comm -13 <(echo "$before") <(echo "$after"))" ]'
exit $failed
