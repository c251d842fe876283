# Shared helpers of the scenario scripts. Needs QRT_BUILD_DIR, QRT_TEST_WINEPREFIX, QRT_SOURCE_DIR.
set -euo pipefail
: "${QRT_BUILD_DIR:?}" "${QRT_TEST_WINEPREFIX:?}" "${QRT_SOURCE_DIR:?}"
wine_run="$QRT_SOURCE_DIR/tools/wine-run"
scenario_failures=0

# Copies the tests' prefix into a private one for this scenario; removed on exit.
use_fresh_prefix() {
  "$wine_run" --prefix "$QRT_TEST_WINEPREFIX" cmd /c exit 0
  PREFIX=$(mktemp -d "${TMPDIR:-/tmp}/qrt-scenario.XXXXXX")
  cp -a "$QRT_TEST_WINEPREFIX/." "$PREFIX/"
  trap 'WINEPREFIX=$PREFIX wineserver -k 2>/dev/null || true; rm -rf "$PREFIX"' EXIT
}

# Runs a Windows command in the scenario's prefix.
in_wine() { "$wine_run" --prefix "$PREFIX" "$@"; }

# Runs the installer and sets EXIT_CODE to its full exit code.
run_installer() {
  local out
  out=$(in_wine "$QRT_BUILD_DIR/qrtlaunch.exe" "$QRT_BUILD_DIR/qrtoffline.exe" "$@" | tr -d '\r') || true
  EXIT_CODE=$(printf '%s\n' "$out" | sed -n 's/^exit code: //p' | tail -n 1)
}

temp_folder() { echo "$PREFIX/drive_c/users/$(id -un)/Temp"; }
installer_log() { echo "$(temp_folder)/qusched.log"; }

# reg_query VIEW KEY [VALUE]: prints `reg query` output of the 32- or 64-bit view.
# Prints nothing when the key or value does not exist.
reg_query() {
  local view=$1 key=$2 out
  shift 2
  if [ $# -gt 0 ]; then out=$(in_wine reg query "$key" /v "$1" "/reg:$view" 2>/dev/null) || return 0
  else out=$(in_wine reg query "$key" "/reg:$view" 2>/dev/null) || return 0; fi
  printf '%s\n' "$out" | tr -d '\r'
}

check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; scenario_failures=$((scenario_failures + 1)); fi
}

finish() {
  if [ "$scenario_failures" -ne 0 ]; then echo "$scenario_failures check(s) failed"; exit 1; fi
  echo "all checks passed"
}

# Starts the installer in the background; INSTALLER_PID is the host process to wait for, and
# wait_installer sets EXIT_CODE when it ends.
start_installer() {
  INSTALLER_OUT=$(mktemp)
  ( in_wine "$QRT_BUILD_DIR/qrtlaunch.exe" "$QRT_BUILD_DIR/qrtoffline.exe" "$@" | tr -d '\r' >"$INSTALLER_OUT" ) &
  INSTALLER_PID=$!
}
wait_installer() {
  wait "$INSTALLER_PID" || true
  EXIT_CODE=$(sed -n 's/^exit code: //p' "$INSTALLER_OUT" | tail -n 1)
  rm -f "$INSTALLER_OUT"
}

# ui COMMAND CAPTION [BUTTON]: runs the UI driver (wait, press, close); its output is the
# window's texts.
ui() { in_wine "$QRT_BUILD_DIR/uidriver.exe" "$@" | tr -d '\r'; }

# screenshot FILE.png: the whole X display.
screenshot() { xwd -root -display "$DISPLAY" -silent | convert xwd:- "$1"; }
