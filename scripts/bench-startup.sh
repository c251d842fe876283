#!/usr/bin/env bash
# Start-up benchmark: the time from the start of the installer's process until its welcome page
# is shown, measured by the UI driver from the process's creation time, over ROUNDS runs (5 by
# default) in a throw-away copy of the tests' prefix (x64 build, under Xvfb when there is no
# display). Prints each run and the median. Not a test.
#   scripts/bench-startup.sh [ROUNDS]
set -euo pipefail
rounds=${1:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/installer-session.sh"

times=()
for round in $(seq 1 "$rounds"); do
  start_installer
  ms=$(ui startup "Quor Setup - Welcome" 60000 | sed -n 's/^startup ms: //p')
  ui press "Quor Setup - Welcome" Cancel >/dev/null
  ui press "Quor Setup" Yes >/dev/null
  wait_installer
  echo "run $round: ${ms:-?} ms"
  [ -n "$ms" ] && times+=("$ms")
done
[ ${#times[@]} -gt 0 ] || { echo "no run showed the welcome page" >&2; exit 1; }
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}')
echo "start-up to welcome page, median of ${#times[@]}: $median ms"
