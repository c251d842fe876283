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

# The HTML pages of the out-of-date removal, rendered by headless Chromium at the installer's
# window size (the installer's own browser control has no HTML engine under Wine).
NODE_PATH=/usr/share/nodejs node "$root/src/removal/test/page/screenshots.js" "$out"
