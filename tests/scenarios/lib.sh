# Shared helpers of the scenario scripts. Needs QRT_BUILD_DIR, QRT_TEST_WINEPREFIX, QRT_SOURCE_DIR.
set -euo pipefail
: "${QRT_BUILD_DIR:?}" "${QRT_TEST_WINEPREFIX:?}" "${QRT_SOURCE_DIR:?}"
wine_run="$QRT_SOURCE_DIR/tools/wine-run"
scenario_failures=0

# as_user NAME [LOCALE]: the Windows user the scenario runs as from here on, and the system
# locale of its runs (for example ja_JP: Wine's ANSI code page and the pages' language follow
# it; empty for the default one). Wine names the profile folder after $USER when it makes a
# prefix, and every later Wine call of that prefix must keep the same $USER: each user's prefix
# is made once beside the tests' prefix and kept. The next use_fresh_prefix copies it. A
# scenario starts as QRT_WINE_USER (default: this machine's user) on QRT_WINE_LOCALE.
as_user() {
  wine_user=$1
  export USER=$wine_user
  base_prefix=$QRT_TEST_WINEPREFIX
  if [ "$wine_user" != "$(id -un)" ]; then
    base_prefix=$QRT_TEST_WINEPREFIX-user-$(printf '%s' "$wine_user" | od -An -tx1 | tr -d ' \n')
  fi
  if [ -n "${2:-}" ]; then
    LOCPATH=$("$QRT_SOURCE_DIR/tools/with-locale" "$2" printenv LOCPATH)
    export LOCPATH LC_ALL=$2.UTF-8
  elif [ -n "$caller_lc_all" ]; then
    export LC_ALL=$caller_lc_all
  else
    unset LC_ALL
  fi
}
caller_lc_all=${LC_ALL:-}
as_user "${QRT_WINE_USER:-$(id -un)}" "${QRT_WINE_LOCALE:-}"

# Copies the tests' prefix (the scenario user's) into a private one for this scenario, without
# the log that earlier tests left there; removed on exit, or when the next call replaces it. The new copy is made
# before the previous one goes: Wine finds a prefix's server by the folder's inode, and a folder
# made just after another was deleted often gets its inode, so a server of the old prefix still
# winding down would serve the new one.
use_fresh_prefix() {
  local previous=${PREFIX:-}
  # On the tests' own display (tests/with-display.sh), if this scenario has its own: the shared
  # prefix's server, if this starts it, outlives the scenario.
  DISPLAY=${QRT_SHARED_DISPLAY:-${DISPLAY:-}} "$wine_run" --prefix "$base_prefix" cmd /c exit 0
  PREFIX=$(mktemp -d "${TMPDIR:-/tmp}/qrt-scenario.XXXXXX")
  cp -a "$base_prefix/." "$PREFIX/"
  rm -f "$(installer_log)"
  [ -z "$previous" ] || remove_prefix "$previous"
  trap drop_prefix EXIT
}
drop_prefix() {
  if [ -n "${PREFIX:-}" ]; then
    remove_prefix "$PREFIX"
    PREFIX=""
  fi
}
# remove_prefix DIR: ends the prefix's server, waits until it has gone, and deletes the prefix.
remove_prefix() {
  WINEPREFIX=$1 wineserver -k 2>/dev/null || true
  WINEPREFIX=$1 wineserver -w 2>/dev/null || true
  rm -rf "$1"
}

# Runs a Windows command in the scenario's prefix.
in_wine() { "$wine_run" --prefix "$PREFIX" "$@"; }

# A run of the installer that takes longer than this many seconds is stopped: only a guard against
# a hang (a page nobody answers), many times what a run needs on a busy 2-core machine (the
# emulated 32-bit tier sets its own).
RUN_TIMEOUT=${RUN_TIMEOUT:-240}

# Runs the installer (INSTALLER_EXE, by default the build's qrtoffline.exe) and sets EXIT_CODE
# to its full exit code; a run that takes longer than RUN_TIMEOUT seconds is stopped and leaves
# EXIT_CODE empty.
run_installer() {
  local out
  out=$(timeout "$RUN_TIMEOUT" "$wine_run" --prefix "$PREFIX" "$QRT_BUILD_DIR/qrtlaunch.exe" \
        "${INSTALLER_EXE:-$QRT_BUILD_DIR/qrtoffline.exe}" "$@" | tr -d '\r') || true
  EXIT_CODE=$(printf '%s\n' "$out" | sed -n 's/^exit code: //p' | tail -n 1)
  [ -n "$EXIT_CODE" ] || no_exit_code "$out"
}
# Says why a run left no exit code, for the test's output: what the launcher printed.
no_exit_code() { printf 'the run gave no exit code; the launcher printed:\n%s\n' "$1" >&2; }

# msiexec_install PACKAGE [PROPERTY=value...]: installs a package quietly, as found on a machine
# before the installer runs; fails the scenario when the package does not install.
msiexec_install() {
  local package out
  package=$(winepath_of "$1"); shift
  out=$(in_wine "$QRT_BUILD_DIR/qrtlaunch.exe" 'C:\windows\system32\msiexec.exe' /i "$package" /qn "$@" | tr -d '\r')
  [ "$(sed -n 's/^exit code: //p' <<<"$out" | tail -n 1)" = 0 ] || { echo "msiexec could not install $package"; exit 1; }
}
winepath_of() { echo "Z:${1//\//\\}"; }

# The user's %TEMP%: AppData\Local\Temp in the prefixes of newer Wine (the 32-bit tier's),
# Temp in older ones.
temp_folder() {
  local user="$PREFIX/drive_c/users/$wine_user"
  if [ -d "$user/AppData/Local/Temp" ]; then echo "$user/AppData/Local/Temp"; else echo "$user/Temp"; fi
}
installer_log() { echo "$(temp_folder)/qusched.log"; }
user_data_folder() { echo "$PREFIX/drive_c/users/$wine_user/AppData/LocalLow"; }
# The Windows path of the user's profile folder.
windows_profile() { echo 'C:\users\'"$wine_user"; }
# The installer's log records without their headers.
log_records() { grep -P '^\t' "$(installer_log)" | tr -d '\r' | sed 's/^\t[A-Z]*: //'; }
# in_order TEXT LINE...: whether the lines appear whole in TEXT, in this order.
in_order() {
  local text=$1 line at=0 found
  shift
  for line in "$@"; do
    found=$(grep -nxF -- "$line" <<<"$text" | cut -d: -f1 | awk -v after="$at" '$1 > after' | head -n 1)
    [ -n "$found" ] || { echo "not found in order: $line"; return 1; }
    at=$found
  done
}

# reg_query VIEW KEY [VALUE]: prints `reg query` output of the 32- or 64-bit view.
# Prints nothing when the key or value does not exist.
reg_query() {
  local view=$1 key=$2 out
  shift 2
  if [ $# -gt 0 ]; then out=$(in_wine reg query "$key" /v "$1" "/reg:$view" 2>/dev/null) || return 0
  else out=$(in_wine reg query "$key" "/reg:$view" 2>/dev/null) || return 0; fi
  printf '%s\n' "$out" | tr -d '\r'
}

# eventually COMMAND...: runs the command until it succeeds, for states that other processes
# reach in their own time; fails only after WAIT_GUARD seconds (120, many times such a wait on a
# busy 2-core machine; the emulated 32-bit tier sets its own), a guard against a hang.
eventually() {
  local end=$((SECONDS + ${WAIT_GUARD:-120}))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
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
# wait_installer sets EXIT_CODE when it ends (empty when it ran longer than RUN_TIMEOUT seconds).
# The output goes to a file, not a pipe: programs that Wine starts on its own for a window (the
# desktop's explorer.exe) may keep a pipe open long after the installer has ended.
start_installer() {
  INSTALLER_OUT=$(mktemp)
  ( timeout --foreground "$RUN_TIMEOUT" "$wine_run" --prefix "$PREFIX" "$QRT_BUILD_DIR/qrtlaunch.exe" \
      "${INSTALLER_EXE:-$QRT_BUILD_DIR/qrtoffline.exe}" "$@" >"$INSTALLER_OUT" ) &
  INSTALLER_PID=$!
}
wait_installer() {
  wait "$INSTALLER_PID" || true
  EXIT_CODE=$(tr -d '\r' <"$INSTALLER_OUT" | sed -n 's/^exit code: //p' | tail -n 1)
  [ -n "$EXIT_CODE" ] || no_exit_code "$(tr -d '\r' <"$INSTALLER_OUT")"
  rm -f "$INSTALLER_OUT"
}

# ui COMMAND CAPTION [BUTTON]: runs the UI driver (wait, press, close); its output is the
# window's texts.
# Through a file, for the reason given at start_installer.
ui() {
  local out rc=0
  out=$(mktemp)
  in_wine "$QRT_BUILD_DIR/uidriver.exe" "$@" >"$out" || rc=$?
  tr -d '\r' <"$out"
  rm -f "$out"
  return "$rc"
}

# screenshot FILE.png: the whole X display.
screenshot() { xwd -root -display "$DISPLAY" -silent | convert xwd:- "$1"; }
