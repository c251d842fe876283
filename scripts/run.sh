#!/usr/bin/env bash
# Builds what is missing and runs the installer under Wine, passing on its arguments.
# With no arguments it runs silently (/s) when there is no display, and shows the wizard
# when there is one. The Wine prefix is $WINEPREFIX, or .wine in the project folder.
# The last line is "exit code: N" with the installer's full (Windows) exit code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
if [ ! -f build/x64/build.ninja ]; then cmake --preset x64 >/dev/null; fi
cmake --build --preset x64 --target qrtoffline qrtlaunch >/dev/null

args=("$@")
if [ ${#args[@]} -eq 0 ] && [ -z "${DISPLAY:-}" ]; then args=(/s); fi
export WINEPREFIX=${WINEPREFIX:-$root/.wine}

out=$(tools/wine-run build/x64/qrtlaunch.exe build/x64/qrtoffline.exe "${args[@]}" | tr -d '\r') || true
code=$(printf '%s\n' "$out" | sed -n 's/^exit code: //p' | tail -n 1)
printf '%s\n' "$out" | grep -v '^exit code: ' || true
echo "log file: $WINEPREFIX/drive_c/users/$(id -un)/Temp/qusched.log"
echo "exit code: ${code:-unknown}"
