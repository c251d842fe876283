#!/usr/bin/env bash
# The native pages with the system colours of a high-contrast black scheme: every static, link and
# button text (check boxes too) of the welcome, destination-folder, progress and complete pages
# stands out from its background by at least 4.5:1 (tests/scenarios/contrast.py), measured on the
# pixels that the text itself draws: each control is pictured with its text and again once the
# driver has taken the text away. The pictures stay in build/x64/high-contrast/.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/high_contrast_colours.sh"
pictures=$QRT_BUILD_DIR/high-contrast
rm -rf "$pictures"
mkdir -p "$pictures"
work=$(mktemp -d)

page_picture() { xwd -root -display "$DISPLAY" -silent | convert xwd:- -crop "$1" +repage "$2"; }
same_twice() {
  page_picture "$1" "$work/first.ppm"
  page_picture "$1" "$work/second.ppm"
  cmp -s "$work/first.ppm" "$work/second.ppm"
}
contrast=$(dirname "$0")/contrast.py
# settled_screen PLACE FILE.ppm: the screen once two pictures of the place in a row are the same
# (the page has painted itself).
settled_screen() {
  eventually same_twice "$1"
  xwd -root -display "$DISPLAY" -silent | convert xwd:- "$2"
}
# capture CAPTION NAME: the page's texts and control places, the screen, and then the screen
# without each text control's text in turn (NAME.untexted/ID.ppm): the page is left without them.
# A space takes a text's place, not nothing: a check box puts its box beside its text's line, and
# would move it for an empty text.
capture() {
  local rect x y w h id
  ui wait "$1" >"$work/$2.texts"
  ui controls "$1" >"$work/$2.controls"
  rect=$(ui rect "$1" | sed -n 's/^rect: //p')
  read -r x y w h <<<"$rect"
  settled_screen "${w}x${h}+${x}+${y}" "$work/$2.ppm"
  convert "$work/second.ppm" "$pictures/$2.png"
  mkdir -p "$work/$2.untexted"
  for id in $(/usr/bin/python3 "$contrast" --list "$work/$2.texts" "$work/$2.controls"); do
    ui settext "$1" "$id" " " >/dev/null
    settled_screen "${w}x${h}+${x}+${y}" "$work/$2.untexted/$id.ppm"
  done
}
readable() {
  /usr/bin/python3 "$contrast" "$work/$1.ppm" "$work/$1.texts" "$work/$1.controls" "$work/$1.untexted" \
    | tee "$work/$1.measured"
}
# At least one text of each kind the page has was measured.
measured() { grep -q "^ok $2 " "$work/$1.measured"; }

use_fresh_prefix
# After use_fresh_prefix, whose own trap would replace this one.
trap 'drop_prefix; rm -rf "$work"' EXIT
use_high_contrast_colours

pages=(
  "welcome|Quor Setup - Welcome|TEST_WELCOME_DIALOG=1|press|#1"
  "destination-folder|Quor Setup - Destination Folder|TEST_CHANGE_DIALOG=1|press|#1"
  "progress|Quor Setup - Progress|TEST_PROGRESS_DIALOG=1|escape|"
  "complete|Quor Setup - Complete|TEST_FINAL_DIALOG=1|press|#2"
)
for entry in "${pages[@]}"; do
  IFS='|' read -r name caption switch ending button <<<"$entry"
  start_installer "$switch"
  capture "$caption" "$name"
  check "$name: every text readable in high contrast" readable "$name"
  check "$name: its static texts were measured" measured "$name" Static
  ui "$ending" "$caption" ${button:+"$button"} >/dev/null
  wait_installer
  check "$name: the page ends with 0" test "$EXIT_CODE" = 0
done
check "welcome: its check box was measured" measured welcome "Button 1025:"
check "welcome: both link sentences were measured" test "$(grep -c '^ok SysLink ' "$work/welcome.measured")" = 2
check "the pages said they use the system's colours" \
  grep -qF "The pages use the system's colours (high contrast off)." <<<"$(log_records)"
finish
