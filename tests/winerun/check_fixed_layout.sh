#!/usr/bin/env bash
# Every Wine process that wine-run starts, and every process those start, runs without address
# randomisation: with it, now and then a process's heap lands on the page that Windows programs
# expect at a fixed address, and that process fails to start. Wine's services, started by the
# run's first program and still running after it, show what the run's processes inherited.
#   check_fixed_layout.sh WINE_RUN BASE_PREFIX
set -euo pipefail
wine_run=$1
base=$2
work=$(mktemp -d /tmp/qrt-winerun.XXXXXX)
prefix=$work/prefix
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$wine_run" --prefix "$base" cmd /c exit 0
cp -a "$base/." "$prefix/"
# A caller whose own layout is random, as CTest's is.
env -u QRT_WINE_FIXED_LAYOUT "$wine_run" --prefix "$prefix" cmd /c exit 0

readonly no_randomisation=$((0x0040000))
seen=0 failed=0
for dir in /proc/[0-9]*; do
  grep -qz "^WINEPREFIX=$prefix\$" "$dir/environ" 2>/dev/null || continue
  personality=$(cat "$dir/personality" 2>/dev/null) || continue
  name=$(tr '\0' ' ' <"$dir/cmdline" 2>/dev/null)
  case "$name" in *.exe*) ;; *) continue ;; esac
  seen=$((seen + 1))
  if (((0x$personality & no_randomisation) == 0)); then
    echo "FAIL: $name runs with a random address layout (personality $personality)"
    failed=1
  fi
done
[ "$seen" -gt 0 ] || { echo "FAIL: no Wine program of the run is still running to look at"; exit 1; }
[ "$failed" = 0 ] || exit 1
echo "the run's $seen Wine programs still running have a fixed address layout"
