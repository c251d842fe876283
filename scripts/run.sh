#!/usr/bin/env bash
# Builds what is missing and runs the installer under Wine, passing on its arguments.
#   run.sh [--x86] [installer arguments...]
# --x86 runs the 32-bit installer (the one we ship, build/x86) in the 32-bit Wine root
# (scripts/x86-root.sh), in the prefix $WINEPREFIX or .wine-x86 in the project folder; without
# it, the 64-bit build in $WINEPREFIX or .wine.
# With no arguments it runs silently (/s) when there is no display, and shows the wizard
# when there is one. The last line is "exit code: N" with the installer's full (Windows) exit
# code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=x64 launcher=() default_prefix=$root/.wine
if [ "${1:-}" = --x86 ]; then
  preset=x86 launcher=(scripts/x86-root.sh run) default_prefix=$root/.wine-x86
  shift
fi
scripts/setup.sh
if [ ! -f "build/$preset/build.ninja" ]; then cmake --preset "$preset" >/dev/null; fi
cmake --build --preset "$preset" --target qrtoffline qrtlaunch >/dev/null

args=("$@")
if [ ${#args[@]} -eq 0 ] && [ -z "${DISPLAY:-}" ]; then args=(/s); fi
export WINEPREFIX=${WINEPREFIX:-$default_prefix}

out=$("${launcher[@]}" tools/wine-run "build/$preset/qrtlaunch.exe" "build/$preset/qrtoffline.exe" "${args[@]}" |
      tr -d '\r') || true
code=$(printf '%s\n' "$out" | sed -n 's/^exit code: //p' | tail -n 1)
# The prefix's Wine server and Wine's services would otherwise stay for minutes (the services
# keep the server alive): the machine is idle again once the command returns.
"${launcher[@]}" env WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
printf '%s\n' "$out" | grep -v '^exit code: ' || true
user="$WINEPREFIX/drive_c/users/$(id -un)"
temp=$user/Temp
[ -d "$user/AppData/Local/Temp" ] && temp=$user/AppData/Local/Temp
echo "log file: $temp/qusched.log"
echo "exit code: ${code:-unknown}"
