#!/usr/bin/env bash
# The pages at the end of an interactive install, through the real executable and the stand-in
# deployment library the stand-in runtime installs: the pane walk as the library's answers decide
# it, the security choice applied after the walk, the library missing, and the incomplete page
# of a failed install.
source "$(dirname "$0")/lib.sh"
welcome="Quor Setup - Welcome"
plugin="Quor Setup - Browser Plug-in Disabled"
restore="Quor Setup - Restore Security Prompts"
complete="Quor Setup - Complete"
incomplete="Quor Setup - Incomplete"
# The stand-in C runtime beside the deployment library is loaded instead of Wine's own.
export WINEDLLOVERRIDES='mscoree=;mshtml=;msvcr100=n,b'

# Eleven little-endian integers in hexadecimal, as the stand-in library records a request.
request() { python3 -c "import struct,sys; print('request ' + struct.pack('<11I', *map(int, sys.argv[1:])).hex())" "$@"; }
q1=$(request 44 4 0 0 0 2 1 0 0 0 0)
q2=$(request 44 4 0 0 0 2 0 1 0 0 30)
q3=$(request 44 4 0 0 0 2 0 0 1 0 30)
q4=$(request 44 4 0 0 0 2 0 0 0 1 0)
deploy_records() { tr -d '\r' <"$(temp_folder)/qrt-deploy.calls" 2>/dev/null | grep -v '^response' || true; }
visible() { ui visible "$1" "$2" | sed -n 's/^visible: //p'; }
checked() { ui check "$1" "$2" | sed -n 's/^checked: //p'; }
# box_is CAPTION ID STATE: whether the check box has that state.
box_is() { test "$(checked "$1" "$2")" = "$3"; }
# lacks TEXT PART: the text does not contain the part.
lacks() { ! grep -qF -- "$2" <<<"$1"; }

# install ANSWERS: a fresh machine, the stand-in library answering queries 1 to 4 with ANSWERS,
# the installer up to its first final page.
install() {
  use_fresh_prefix
  export QRT_DEPLOY_ANSWERS=$1
  start_installer
  ui press "$welcome" "Install >" >/dev/null
}

# The plug-in disabled and stored decisions: plug-in, restore (with Back), complete (with Back,
# without the verification text); Back and Next in between; the prompts cleared after Close.
install 0,1,1,1
page=$(ui press "$plugin" "Next >")
check "plug-in page: its title" grep -qxF "Static 5001: Quor content is disabled in web browsers" <<<"$page"
check "restore page after the plug-in page has Back" test "$(visible "$restore" 1029)" = 1
check "the restore box starts checked" test "$(checked "$restore" 6001)" = 1
ui press "$restore" "Next >" >/dev/null
check "complete page has Back" test "$(visible "$complete" 1029)" = 1
check "complete page has no verification text" test "$(visible "$complete" 3039)" = 0
ui press "$complete" Back >/dev/null
ui press "$restore" "Next >" >/dev/null
page=$(ui press "$complete" Close)
wait_installer
check "the walk ends with 0" test "$EXIT_CODE" = 0
check "complete page: its title" grep -qxF "Static 3037: You have successfully installed Quor" <<<"$page"
check "both panes were added" in_order "$(log_records)" "Adding QuorPlugin pane. It will be shown." \
  "Adding  RestoreSecurity pane. It will be shown." "The installer will display the Setup Complete dialog" \
  "The Setup Complete dialog is closed"
check "queries 1 and 2, then the clear after Close, each load freed in reverse order" in_order "$(deploy_records)" \
  "load msvcr100.dll" "load deploy.dll" "$q1" "$q2" "free deploy.dll" "free msvcr100.dll" \
  "load msvcr100.dll" "load deploy.dll" "$q3" "free deploy.dll" "free msvcr100.dll"
check "nothing but these requests" test "$(deploy_records | grep -c '^request')" = 3

# Only stored decisions: restore (without Back), complete (with Back). Unchecked, Next, Back,
# Next: still unchecked, and the reset is asked after Close.
install 1,1,1,1
ui wait "$restore" >/dev/null
check "restore page first has no Back" test "$(visible "$restore" 1029)" = 0
ui press "$restore" "Restore Quor security prompts" >/dev/null
eventually box_is "$restore" 6001 0 || true  # the click is posted: its effect comes in the page's time
ui press "$restore" "Next >" >/dev/null
check "complete page after the restore page has Back" test "$(visible "$complete" 1029)" = 1
ui press "$complete" Back >/dev/null
check "Back: the box is still unchecked" test "$(checked "$restore" 6001)" = 0
ui press "$restore" "Next >" >/dev/null
ui press "$complete" Close >/dev/null
wait_installer
check "the reset walk ends with 0" test "$EXIT_CODE" = 0
check "the reset is asked after the walk" in_order "$(deploy_records)" "$q1" "$q2" "$q4"
check "no clear is asked" lacks "$(deploy_records)" "$q3"
check "the reset is logged" grep -qF "Checkbox for restoreSecurityPrompts is NOT selected" <<<"$(log_records)"

# Neither: the complete page alone, without Back; the 64-bit installer never offers the
# verification page.
install 1,0,1,1
ui wait "$complete" >/dev/null
check "complete page alone has no Back" test "$(visible "$complete" 1029)" = 0
check "no security text on a first install" test "$(visible "$complete" 3045)" = 0
check "no verification text in the 64-bit installer" test "$(visible "$complete" 3039)" = 0
ui press "$complete" Close >/dev/null
wait_installer
check "the complete page alone ends with 0" test "$EXIT_CODE" = 0
check "only the two questions" test "$(deploy_records | grep -c '^request')" = 2

# The deployment library cannot be loaded: the complete page alone, the error logged.
use_fresh_prefix
WINEDLLOVERRIDES='mscoree=;mshtml=;deploy=' start_installer
ui press "$welcome" "Install >" >/dev/null
ui wait "$complete" >/dev/null
check "without the library the complete page has no Back" test "$(visible "$complete" 1029)" = 0
ui press "$complete" Close >/dev/null
wait_installer
check "without the library the run ends with 0" test "$EXIT_CODE" = 0
check "the library's error is logged" grep -qxF \
  "DeployLibLoaderError in DeployLibLoader constructor Failed to load Deploy library" <<<"$(log_records)"
check "no page but the complete page" lacks "$(log_records)" "pane. It will be shown."

# A failing package: the incomplete page with the engine's code as it comes (under Wine the
# stand-in's failing action gives 1627); Close ends the run with that code.
use_fresh_prefix
start_installer MSI_CMDLINE=QRT_TEST_FAIL=1
ui press "$welcome" "Install >" >/dev/null
page=$(ui press "$incomplete" Close)
wait_installer
engine_code=$(grep -oP 'MSI error \[\K\d+' "$(installer_log)" | tail -n 1)
check "the engine's code is logged" test -n "$engine_code"
check "the incomplete page shows the engine's code" grep -qxF "Static 3071: Error Code: $engine_code" <<<"$page"
check "the incomplete page links the help centre" grep -qF "https://$QRT_WEB_HOST/help/" <<<"$page"
check "Close ends the failed run with the engine's code" test "$EXIT_CODE" = "$engine_code"
check "no final panes after a failure" test -z "$(deploy_records)"

# TEST_FINAL_DIALOG: the complete page alone, with Back and the security text; nothing installed.
start_installer TEST_FINAL_DIALOG=1 TEST_WELCOME_DIALOG=1
ui wait "$complete" >/dev/null
check "the test page has Back" test "$(visible "$complete" 1029)" = 1
check "the test page has the security text" test "$(visible "$complete" 3045)" = 1
page=$(ui press "$complete" Close)
wait_installer
check "the security link goes to the security-level page" \
  grep -qF "<A HREF=\"https://$QRT_WEB_HOST/securityminvalue/\">More information</A>" <<<"$page"
check "TEST_FINAL_DIALOG ends with 0" test "$EXIT_CODE" = 0

# The restart offer (the 32-bit installer's page after a restart request), through the page tool:
# the box starts checked, no verification text; Close with the box unchecked asks the restart
# question, and the answer decides the restart (OK) or leaves it (Cancel).
for answer in OK Cancel; do
  tool_out=$(mktemp)
  ( in_wine "$QRT_BUILD_DIR/src/wizard/qrt_show_final_page.exe" restart >"$tool_out" ) &
  tool=$!
  check "$answer: the restart box starts checked" test "$(checked "$complete" 3044)" = 1
  check "$answer: no verification text with the restart offer" test "$(visible "$complete" 3039)" = 0
  ui press "$complete" "Restart my browser now to complete the installation" >/dev/null
  eventually box_is "$complete" 3044 0 || true
  ui press "$complete" Close >/dev/null
  box=$(ui press "Quor Setup - Restart Browser" "$answer")
  wait "$tool" || true
  check "$answer: the restart question" grep -qF "Restart browser to complete installation." <<<"$box"
  expected=$([ "$answer" = OK ] && echo 1 || echo 0)
  check "$answer: the page's restart choice" grep -qxF "result: 2, restart: $expected" <(tr -d '\r' <"$tool_out")
  rm -f "$tool_out"
done
finish
