# Registers the browser stand-ins (iexplore.exe, firefox.exe, chrome.exe in one folder) where
# the installer looks for browsers: the Start-menu clients of both registry views, the App
# Paths of Internet Explorer and Chrome, Firefox's install folder, and (optionally) the
# ".html" association that makes one of them the default browser.
# Source it from a scenario (it needs lib.sh's in_wine) and call:
#   register_browser_standins 'C:\standins' [iexplore|firefox|chrome]
register_browser_standins() {
  local folder=$1 default=${2:-} view
  local hklm='HKLM\SOFTWARE' version='99.0 (x64 en-US)'
  for view in 32 64; do
    in_wine reg add "$hklm\\Clients\\StartMenuInternet\\IEXPLORE.EXE" /f /reg:$view >/dev/null
    in_wine reg add "$hklm\\Clients\\StartMenuInternet\\FIREFOX.EXE" /f /reg:$view >/dev/null
    in_wine reg add "$hklm\\Clients\\StartMenuInternet\\Google Chrome" /f /reg:$view >/dev/null
    in_wine reg add "$hklm\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE" \
      /ve /d "$folder\\iexplore.exe" /f /reg:$view >/dev/null
    in_wine reg add "$hklm\\Microsoft\\Windows\\CurrentVersion\\App Paths\\chrome.exe" \
      /v path /d "$folder" /f /reg:$view >/dev/null
    in_wine reg add "$hklm\\Mozilla\\Mozilla Firefox" /v CurrentVersion /d "$version" /f /reg:$view >/dev/null
    in_wine reg add "$hklm\\Mozilla\\Mozilla Firefox\\$version\\Main" \
      /v "Install Directory" /d "$folder" /f /reg:$view >/dev/null
  done
  if [ -n "$default" ]; then
    in_wine reg add 'HKLM\SOFTWARE\Classes\.html' /ve /d QrtStandinHtml /f >/dev/null
    in_wine reg add 'HKLM\SOFTWARE\Classes\QrtStandinHtml\shell\open\command' \
      /ve /d "\"$folder\\$default.exe\" \"%1\"" /f >/dev/null
  fi
}
