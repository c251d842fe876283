#!/usr/bin/env bash
# The native pages with the system colours of a high-contrast black scheme: every static, link and
# button text (check boxes too) of the welcome, destination-folder, progress (in English and
# Japanese) and complete pages stands out from its background by at least 4.5:1
# (tests/scenarios/contrast.py), measured on the pixels that the text itself draws: each control
# is pictured with its text and again once the driver has taken the text away. What the banner's
# picture leaves free on the Japanese progress page has the band's colour. The pictures stay in
# build/x64/high-contrast/.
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

# The Japanese progress page centres the banner's picture and leaves room below it.
export LOCPATH=$("$QRT_SOURCE_DIR/tools/with-locale" ja_JP printenv LOCPATH)
pages=(
  "welcome|Quor Setup - Welcome|TEST_WELCOME_DIALOG=1|press|#1|"
  "destination-folder|Quor Setup - Destination Folder|TEST_CHANGE_DIALOG=1|press|#1|"
  "progress|Quor Setup - Progress|TEST_PROGRESS_DIALOG=1|escape||"
  "progress-ja|Quor セットアップ - 進行状況|TEST_PROGRESS_DIALOG=1|escape||ja_JP.UTF-8"
  "complete|Quor Setup - Complete|TEST_FINAL_DIALOG=1|press|#2|"
)
for entry in "${pages[@]}"; do
  IFS='|' read -r name caption switch ending button locale <<<"$entry"
  if [ -n "$locale" ]; then LC_ALL=$locale start_installer "$switch"; else start_installer "$switch"; fi
  capture "$caption" "$name"
  check "$name: every text readable in high contrast" readable "$name"
  check "$name: its static texts were measured" measured "$name" Static
  ui "$ending" "$caption" ${button:+"$button"} >/dev/null
  wait_installer
  check "$name: the page ends with 0" test "$EXIT_CODE" = 0
done
# What the banner's picture leaves free on the Japanese progress page, beside it and below it,
# has the band's colour: the system's window colour.
band=$(printf '#%02X%02X%02X' $(for entry in "${high_contrast_colours[@]}"; do [ "${entry%%=*}" = Window ] && echo "${entry#*=}"; done))
read -r bx by bw bh <<<"$(sed -nE 's/^Static 4004: ([0-9-]+ [0-9-]+ [0-9]+ [0-9]+)$/\1/p' "$work/progress-ja.controls")"
# strip_colours GEOMETRY: the colours of that part of the Japanese progress page's picture.
strip_colours() {
  convert "$work/progress-ja.ppm" -crop "$1" +repage -depth 8 -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u | xargs
}
check "progress-ja: the banner was found" test -n "$bh"
check "progress-ja: the strip beside the banner's picture has the band's colour" \
  test "$(strip_colours "2x${bh}+${bx}+${by}")" = "$band"
check "progress-ja: the strip below the banner's picture has the band's colour" \
  test "$(strip_colours "${bw}x2+${bx}+$((by + bh - 2))")" = "$band"
check "welcome: its check box was measured" measured welcome "Button 1025:"
check "welcome: both link sentences were measured" test "$(grep -c '^ok SysLink ' "$work/welcome.measured")" = 2
check "the pages said they use the system's colours" \
  grep -qF "The pages use the system's colours (high contrast off)." <<<"$(log_records)"
finish
