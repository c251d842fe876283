#!/usr/bin/env bash
# The browser stand-ins register where the installer looks for browsers, and the ".html"
# association starts the chosen one with the address it was given.
source "$(dirname "$0")/lib.sh"
source "$QRT_SOURCE_DIR/standins/register-browsers.sh"
use_fresh_prefix
folder=$(WINEPREFIX=$PREFIX winepath -w "$QRT_BUILD_DIR/standins" 2>/dev/null | tr -d '\r')
register_browser_standins "$folder" firefox

clients='HKLM\SOFTWARE\Clients\StartMenuInternet'
app_paths='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths'
for view in 32 64; do
  check "$view: Internet Explorer client" test -n "$(reg_query $view "$clients\\IEXPLORE.EXE")"
  check "$view: Firefox client" test -n "$(reg_query $view "$clients\\FIREFOX.EXE")"
  check "$view: Chrome client" test -n "$(reg_query $view "$clients\\Google Chrome")"
  check "$view: IE program path" grep -qF "$folder\\iexplore.exe" <<<"$(reg_query $view "$app_paths\\IEXPLORE.EXE")"
  check "$view: Chrome folder" grep -qF "$folder" <<<"$(reg_query $view "$app_paths\\chrome.exe" path)"
  check "$view: Firefox install folder" grep -qF "$folder" \
    <<<"$(reg_query $view 'HKLM\SOFTWARE\Mozilla\Mozilla Firefox\99.0 (x64 en-US)\Main' 'Install Directory')"
done

calls="$QRT_BUILD_DIR/standins/firefox.calls"
rm -f "$calls"
echo '<html></html>' > "$(temp_folder)/verify-page.html"
in_wine cmd /c start "" "$(windows_profile)"'\Temp\verify-page.html' >/dev/null 2>&1 || true
# The first start of the shell on a new display can take a while on a loaded machine.
eventually test -s "$calls" || true
check "the .html association starts the Firefox stand-in" grep -qF 'verify-page.html' "$calls"
rm -f "$calls"
finish
