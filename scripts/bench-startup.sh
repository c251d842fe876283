#!/usr/bin/env bash
# Start-up benchmark: the time from the start of the installer's process until its welcome page
# is shown, measured by the UI driver from the process's creation time, over ROUNDS runs (5 by
# default) in a throw-away copy of the tests' prefix (x64 build, under Xvfb when there is no
# display). Prints each run and the median. Not a test.
#   scripts/bench-startup.sh [ROUNDS]
set -euo pipefail
rounds=${1:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
export QRT_SOURCE_DIR=$root QRT_BUILD_DIR=$root/build/x64 QRT_TEST_WINEPREFIX=$root/build/x64/wine-tests
[ -x "$QRT_BUILD_DIR/qrtoffline.exe" ] || { echo "build the x64 preset first" >&2; exit 1; }
source "$root/tests/scenarios/lib.sh"

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$((200 + RANDOM % 300))
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
fi
finish_bench() {
  drop_prefix
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
use_fresh_prefix
trap finish_bench EXIT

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
