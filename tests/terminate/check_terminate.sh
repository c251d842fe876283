#!/usr/bin/env bash
# The installer's terminate handler, through a program that lets an exception escape: the
# exception's message on stderr, and the process ended at once with exit code 3 (no error box
# for a silent run to wait on). Usage: check_terminate.sh RUNNER... PROBE
set -uo pipefail
failures=0
# expect ARGUMENT LINE: the probe run with ARGUMENT ends with 3 and prints LINE.
expect() {
  local out rc=0
  out=$("${runner[@]}" "$1" 2>&1) || rc=$?
  out=$(tr -d '\r' <<<"$out")
  if [ "$rc" != 3 ] || ! grep -qxF "$2" <<<"$out"; then
    echo "FAILED: $1: exit code $rc, output:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok: $1"
  fi
}
runner=("$@")
expect "probe message 42" "terminate called after throwing an exception: probe message 42"
expect --unknown "terminate called after throwing an exception of an unknown type"
[ "$failures" -eq 0 ]
