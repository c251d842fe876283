#!/usr/bin/env bash
# The interactive install by the 32-bit installer, to its complete page and past it, with the
# browsers the runtime asked to restart running as windowed stand-ins: the 32-bit stand-in
# deployment library's records decide the panes (plug-in, restore, complete), the complete page
# offers the restart instead of the verification text, and Close with the offer kept closes both
# browsers (Internet Explorer on WM_CLOSE, a Firefox that ignores it by termination), consumes
# the restart requests of the 32-bit view and starts both again on the verification page. The
# test page, which says that Windows must restart, offers neither and starts no browser.
source "$(dirname "$0")/lib.sh"
source "$QRT_SOURCE_DIR/standins/register-browsers.sh"
: "${QRT_WEB_HOST:?}"
welcome="Quor Setup - Welcome"
plugin="Quor Setup - Browser Plug-in Disabled"
restore="Quor Setup - Restore Security Prompts"
complete="Quor Setup - Complete"
restart_key='HKLM\SOFTWARE\QuorSoft'
verify_page="https://$QRT_WEB_HOST/verify9/?src=install"
# One step of the emulated installer may take a minute on a busy machine.
page_wait=600000
# The stand-in C runtime beside the deployment library is loaded instead of Wine's own.
export WINEDLLOVERRIDES='mscoree=;mshtml=;msvcr100=n,b'

request() { python3 -c "import struct,sys; print('request ' + struct.pack('<11I', *map(int, sys.argv[1:])).hex())" "$@"; }
responses() { tr -d '\r' <"$(temp_folder)/qrt-deploy.calls" 2>/dev/null | grep '^response' || true; }
deploy_records() { tr -d '\r' <"$(temp_folder)/qrt-deploy.calls" 2>/dev/null | grep -v '^response' || true; }
visible() { ui visible "$1" "$2" "$page_wait" | sed -n 's/^visible: //p'; }
checked() { ui check "$1" "$2" "$page_wait" | sed -n 's/^checked: //p'; }
text_of() { tr -d '\r' <"$1" 2>/dev/null || true; }

# start_browser NAME MODE: starts the stand-in NAME.exe with a window that answers WM_CLOSE as
# MODE says, and waits until it has recorded its start.
start_browser() {
  local name=$1
  echo "$2" >"$browsers/$name.window"
  in_wine cmd /c start "" "$browsers_win\\$name.exe" >/dev/null 2>&1 || true
  ui wait "Browser stand-in" "$page_wait" >/dev/null
  for _ in $(seq 1 3000); do [ -s "$browsers/$name.calls" ] && break; sleep 0.2; done
}

use_fresh_prefix
# Private copies of the browsers, so that their records are this scenario's alone.
browsers="$PREFIX/drive_c/standin-browsers"
browsers_win='C:\standin-browsers'
mkdir -p "$browsers"
cp "$QRT_BUILD_DIR"/standins/{iexplore,firefox,chrome}.exe "$browsers/"
register_browser_standins "$browsers_win"
in_wine reg add "$restart_key" /v IERESTART /d 1 /f /reg:32 >/dev/null
in_wine reg add "$restart_key" /v FIREFOXRESTART /d 1 /f /reg:32 >/dev/null
start_browser iexplore close
start_browser firefox stubborn

# Query 1 answers "disabled", query 2 "decisions stored": plug-in, restore and complete pages.
export QRT_DEPLOY_ANSWERS=0,1,1,1
start_installer
ui press "$welcome" "Install >" "$page_wait" >/dev/null
page=$(ui press "$plugin" "Next >" "$page_wait")
check "plug-in page: its title" grep -qxF "Static 5001: Quor content is disabled in web browsers" <<<"$page"
ui press "$restore" "Next >" "$page_wait" >/dev/null
check "the restart box starts checked" test "$(checked "$complete" 3044)" = 1
check "the restart note is shown" test "$(visible "$complete" 3043)" = 1
check "no verification text with the restart offer" test "$(visible "$complete" 3039)" = 0
check "complete page has Back" test "$(visible "$complete" 1029)" = 1
ui press "$complete" Close "$page_wait" >/dev/null
wait_installer
check "the install ends with 0" test "$EXIT_CODE" = 0

q1=$(request 44 4 0 0 0 2 1 0 0 0 0)
q2=$(request 44 4 0 0 0 2 0 1 0 0 30)
q3=$(request 44 4 0 0 0 2 0 0 1 0 30)
check "the 32-bit library's queries, then the clear after Close" in_order "$(deploy_records)" \
  "load msvcr100.dll" "load deploy.dll" "$q1" "$q2" "free deploy.dll" "free msvcr100.dll" \
  "load msvcr100.dll" "load deploy.dll" "$q3" "free deploy.dll" "free msvcr100.dll"
# The 16-byte response record: reserved 0, one entry, reserved 0, then (at offset 12, where the
# 32-bit library reads it) the address of the entries, whose answers decided the pages above.
check "every request came with the 32-bit response record" test "$(responses | sort -u)" = \
  "response 000000000100000000000000 entries"
check "the restart steps are logged in order" in_order "$(log_records)" \
  "The Firefox browser restart flag is set" "The IE browser restart flag is set" \
  "The browser restart flag is set for the final dialog" "Adding QuorPlugin pane. It will be shown." \
  "Adding  RestoreSecurity pane. It will be shown." "The Setup Complete dialog is closed" \
  "The installer will restart browser" "The IE browser will be closed" "The Firefox browser will be closed" \
  "The Firefox browser will be restarted" "The IE browser will be restarted"
check "Internet Explorer was asked to close" test "$(text_of "$browsers/iexplore.events")" = "WM_CLOSE close"
check "Firefox was asked to close" grep -qxF "WM_CLOSE stubborn" <(text_of "$browsers/firefox.events")
check "Internet Explorer is started on the verification page" grep -qF " $verify_page" <(text_of "$browsers/iexplore.calls")
check "Firefox is started on the verification page" \
  grep -qF " -new-window $verify_page" <(text_of "$browsers/firefox.calls")
check "Chrome is not started" test ! -s "$browsers/chrome.calls"
check "the IE request is consumed" test -z "$(reg_query 32 "$restart_key" IERESTART)"
check "the Firefox request is consumed" test -z "$(reg_query 32 "$restart_key" FIREFOXRESTART)"

# The test page says that Windows must restart to finish: the restart puts the files in use in
# place, so before it the page offers neither the verification page nor the browser restart, and
# Close starts and restarts no browser; restart requests are cleared as when the restart is
# declined. First without requests (the page would otherwise offer the verification page), then
# with both.
browser_calls() { cat "$browsers"/*.calls 2>/dev/null | wc -l; }
calls_before=$(browser_calls)
start_installer TEST_FINAL_DIALOG=1
check "Windows restart: the page says so" test "$(visible "$complete" 3053)" = 1
check "Windows restart: no verification text" test "$(visible "$complete" 3039)" = 0
ui press "$complete" Close "$page_wait" >/dev/null
wait_installer
check "Windows restart: the test page ends with 0" test "$EXIT_CODE" = 0
check "Windows restart: no verification page is opened" \
  bash -c '! grep -qF "Verify page will be displayed" <<<"$1"' - "$(log_records)"

in_wine reg add "$restart_key" /v IERESTART /d 1 /f /reg:32 >/dev/null
in_wine reg add "$restart_key" /v FIREFOXRESTART /d 1 /f /reg:32 >/dev/null
start_installer TEST_FINAL_DIALOG=1
check "Windows restart, requests: no restart box" test "$(visible "$complete" 3044)" = 0
ui press "$complete" Close "$page_wait" >/dev/null
wait_installer
check "Windows restart, requests: no browser is restarted" test "$(browser_calls)" = "$calls_before"
check "Windows restart, requests: the IE request is cleared" test -z "$(reg_query 32 "$restart_key" IERESTART)"
check "Windows restart, requests: the Firefox request is cleared" \
  test -z "$(reg_query 32 "$restart_key" FIREFOXRESTART)"
finish
