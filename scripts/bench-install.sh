#!/usr/bin/env bash
# Times a silent install by the installer against msiexec installing the same packages (the
# runtime, then the auto-update component, as the installer does), each in a fresh copy of the
# tests' Wine prefix with its Wine server already started, and prints the medians and their
# ratio. A benchmark, not a test: nothing fails on a slow figure.
#   scripts/bench-install.sh [ROUNDS]   (default 5; needs the x64 build, see the README)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rounds=${1:-5}
build=build/x64
base=$build/wine-tests
wine_run=tools/wine-run
[ -x "$build/qrtoffline.exe" ] || { echo "build first: cmake --build --preset x64" >&2; exit 2; }
"$wine_run" --prefix "$base" cmd /c exit 0

prefix=""
fresh_prefix() {
  drop_prefix
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/qrt-bench.XXXXXX")
  cp -a "$base/." "$prefix/"
  "$wine_run" --prefix "$prefix" cmd /c exit 0
}
drop_prefix() {
  if [ -n "$prefix" ]; then WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; rm -rf "$prefix"; prefix=""; fi
}
trap drop_prefix EXIT

# timed COMMAND...: runs a Windows program through qrtlaunch, checks for exit code 0, prints
# the seconds it took.
timed() {
  local start end out
  start=$(date +%s.%N)
  out=$("$wine_run" --prefix "$prefix" "$build/qrtlaunch.exe" "$@" | tr -d '\r')
  end=$(date +%s.%N)
  grep -qx 'exit code: 0' <<<"$out" || { echo "run failed: $* ($out)" >&2; exit 1; }
  awk -v start="$start" -v end="$end" 'BEGIN { printf "%.3f\n", end - start }'
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

windows_path() { echo "Z:$(realpath "$1" | tr / '\\')"; }
runtime=$(windows_path "$build/packages/runtime.msi")
component=$(windows_path "$build/packages/autoupdate.msi")
installer=() msiexec=()
for round in $(seq "$rounds"); do
  fresh_prefix
  installer+=("$(timed "$build/qrtoffline.exe" /s)")
  fresh_prefix
  first=$(timed 'C:\windows\system32\msiexec.exe' /i "$runtime" /qn)
  second=$(timed 'C:\windows\system32\msiexec.exe' /i "$component" ALLUSERS=1 /qn)
  msiexec+=("$(awk -v a="$first" -v b="$second" 'BEGIN { printf "%.3f\n", a + b }')")
  echo "round $round: installer ${installer[-1]} s, msiexec ${msiexec[-1]} s"
done
a=$(printf '%s\n' "${installer[@]}" | median)
b=$(printf '%s\n' "${msiexec[@]}" | median)
awk -v a="$a" -v b="$b" 'BEGIN { printf "median installer %.3f s, median msiexec %.3f s, ratio %.2f\n", a, b, a / b }'
