#!/usr/bin/env bash
# A program that wine-run starts while the prefix's server runs without Wine's services (another
# caller's server, between two programs) starts the services itself. wine-run must still end with
# the program, and the services must hold none of the caller's descriptors: not its standard
# error (CTest would wait for them until the test's time limit) and not a file it had open (a
# caller's lock would stay taken).
#   check_services_detached.sh WINE_RUN BASE_PREFIX
set -euo pipefail
wine_run=$1
base=$2
work=$(mktemp -d /tmp/qrt-winerun.XXXXXX)
reader=""
prefix=$work/prefix
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  kill "$reader" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$wine_run" --prefix "$base" cmd /c exit 0
cp -a "$base/." "$prefix/"
# The server alone, as another caller leaves it: no services yet.
WINEPREFIX=$prefix setsid wineserver -p 120 </dev/null >/dev/null 2>&1

mkfifo "$work/errors"
cat "$work/errors" >"$work/errors.txt" &
reader=$!
exec 7>"$work/lock"
"$wine_run" --prefix "$prefix" cmd /c exit 0 2>"$work/errors"
exec 7>&-

# The Wine processes of this prefix, each with the files its descriptors point at.
services=0 failed=0
for dir in /proc/[0-9]*; do
  grep -qz "^WINEPREFIX=$prefix\$" "$dir/environ" 2>/dev/null || continue
  name=$(tr '\0' ' ' <"$dir/cmdline" 2>/dev/null)
  case "$name" in *services.exe*) services=1 ;; esac
  for fd in "$dir"/fd/*; do
    target=$(readlink "$fd" 2>/dev/null) || continue
    case "$target" in
      "$work/errors" | "$work/lock")
        echo "FAIL: $name holds $target"
        failed=1
        ;;
    esac
  done
done
[ "$services" = 1 ] || { echo "FAIL: the program did not start Wine's services"; exit 1; }
[ "$failed" = 0 ] || exit 1
echo "the services started with the program hold none of the caller's descriptors"
