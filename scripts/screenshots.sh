#!/usr/bin/env bash
# Saves a PNG of every page of the wizard to build/screenshots/en/: each page is shown by the
# real installer (x64 build) under Wine in a throw-away copy of the tests' prefix, on Xvfb when
# there is no display, and cut out of the screen by its window rectangle. Without a window
# manager the pages have no caption bar; the captions are printed instead.
#   scripts/screenshots.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/screenshots/en
source "$root/scripts/lib/installer-session.sh"
trap 'exit 1' INT TERM
mkdir -p "$out"

# shot CAPTION FILE: the window of that caption, cut out of the screen.
shot() {
  local rect x y w h
  rect=$(ui rect "$1" | sed -n 's/^rect: //p')
  read -r x y w h <<<"$rect"
  sleep 1.5
  xwd -root -display "$DISPLAY" -silent | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage "$out/$2"
  echo "$1: $out/$2"
}

start_installer TEST_WELCOME_DIALOG=1
ui wait "Quor Setup - Welcome" >/dev/null
shot "Quor Setup - Welcome" welcome.png
ui press "Quor Setup - Welcome" "Change destination folder" >/dev/null
shot "Quor Setup - Welcome" welcome-checked.png
ui press "Quor Setup - Welcome" "Install >" >/dev/null
wait_installer

start_installer TEST_CHANGE_DIALOG=1
ui wait "Quor Setup - Destination Folder" >/dev/null
shot "Quor Setup - Destination Folder" destination-folder.png
ui press "Quor Setup - Destination Folder" "Change..." >/dev/null
sleep 2
shot "Browse for Folder" folder-browser.png || true
ui close "Browse for Folder" >/dev/null || true
ui press "Quor Setup - Destination Folder" "Next >" >/dev/null
wait_installer

start_installer TEST_PROGRESS_DIALOG=1
ui wait "Quor Setup - Progress" >/dev/null
in_wine "$QRT_BUILD_DIR/src/progress/qrt_mailbox_post.exe" VekOperationSequenceSharedMemory 4 >/dev/null
sleep 1
shot "Quor Setup - Progress" progress.png
ui escape "Quor Setup - Progress" >/dev/null
wait_installer

# The final pages. The complete page of the test switch (Back and the security text shown).
start_installer TEST_FINAL_DIALOG=1
ui wait "Quor Setup - Complete" >/dev/null
shot "Quor Setup - Complete" complete.png
ui press "Quor Setup - Complete" Close >/dev/null
wait_installer

# The complete page offering the browser restart (the 32-bit installer's page after a restart
# request), shown by the page tool.
( in_wine "$QRT_BUILD_DIR/src/wizard/qrt_show_final_page.exe" restart >/dev/null ) &
page_tool=$!
ui wait "Quor Setup - Complete" >/dev/null
shot "Quor Setup - Complete" complete-restart.png
ui press "Quor Setup - Complete" Close >/dev/null
wait "$page_tool" || true

# A real install whose stand-in deployment library reports the plug-in disabled and stored
# security decisions: the plug-in and restore-prompts pages come before the complete page.
QRT_DEPLOY_ANSWERS=0,1,1,1 start_installer
ui press "Quor Setup - Welcome" "Install >" >/dev/null
ui wait "Quor Setup - Browser Plug-in Disabled" 60000 >/dev/null
shot "Quor Setup - Browser Plug-in Disabled" plugin.png
ui press "Quor Setup - Browser Plug-in Disabled" "Next >" >/dev/null
ui wait "Quor Setup - Restore Security Prompts" >/dev/null
shot "Quor Setup - Restore Security Prompts" restore-security.png
ui press "Quor Setup - Restore Security Prompts" "Next >" >/dev/null
ui press "Quor Setup - Complete" Close >/dev/null
wait_installer

# A failing package: the incomplete page with the engine's code. A fresh prefix: the runtime
# of the run above is installed.
use_fresh_prefix
start_installer MSI_CMDLINE=QRT_TEST_FAIL=1
ui press "Quor Setup - Welcome" "Install >" >/dev/null
ui wait "Quor Setup - Incomplete" 60000 >/dev/null
shot "Quor Setup - Incomplete" error.png
ui press "Quor Setup - Incomplete" Close >/dev/null
wait_installer

# The HTML pages of the out-of-date removal, rendered by headless Chromium at the installer's
# window size (the installer's own browser control has no HTML engine under Wine).
NODE_PATH=/usr/share/nodejs node "$root/src/removal/test/page/screenshots.js" "$out"
