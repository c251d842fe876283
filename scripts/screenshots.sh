#!/usr/bin/env bash
# Saves a PNG of every page of the installer in every language to build/screenshots/<locale>/,
# and one contact sheet per language with all its pages to build/screenshots/contact-sheets/.
# The native pages are shown by the real installer (x64 build) under Wine in a throw-away copy of
# the tests' prefix, in the language's system locale, on Xvfb when there is no display, and cut
# out of the screen by their window rectangles; without a window manager they have no caption
# bar, so the sheets name each picture. The HTML pages are shown by headless Chromium with each
# language's localisation file.
#   scripts/screenshots.sh [--dpi N] [--high-contrast] [LOCALE...]
#                                                   (default: every language of the build)
# --dpi N shows the native pages on a screen of N dots per inch (96 without it), in prefixes with
# that DPI, and saves them to build/screenshots/dpiN/; the HTML pages, drawn by Chromium and not
# by the installer, are left out there. Each contact sheet names its DPI, and shows the pages
# pixel for pixel up to twice the size of a page at 96 DPI.
# --high-contrast shows the native pages with the system colours of a high-contrast black scheme
# and saves them to build/screenshots/high-contrast/ (or dpiN/high-contrast/); the HTML pages
# are left out there too, and the sheets say "high contrast".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shots=$root/build/screenshots
dpi=96
high_contrast=0
while [ $# -gt 0 ]; do
  case "$1" in
    --dpi)
      dpi=${2:?--dpi takes a number of dots per inch}
      shift 2
      shots=$shots/dpi$dpi
      export SESSION_DPI=$dpi;;
    --high-contrast) high_contrast=1; shift;;
    *) break;;
  esac
done
[ "$high_contrast" = 0 ] || shots=$shots/high-contrast
source "$root/scripts/lib/installer-session.sh"
source "$root/tests/scenarios/high_contrast_colours.sh"
# A throw-away prefix for the pages, with the high-contrast colours when asked for.
page_prefix() {
  use_fresh_prefix
  [ "$high_contrast" = 0 ] || use_high_contrast_colours
}
trap 'exit 1' INT TERM

languages=$(sed -n 's/^set(QRT_LANGUAGES \(.*\))$/\1/p' "$root/CMakeLists.txt")
[ $# -eq 0 ] || languages="$*"
# The system locale of a language, as the tests use it (cmake/QrtTargets.cmake).
system_locale() {
  tr -s ' \n' '\n\n' <"$root/cmake/QrtTargets.cmake" | sed -n "s/^$1=\([a-zA-Z_]*\))\{0,1\}$/\1/p" | head -n 1
}
# The caption of a template in a language, as its template file gives it.
caption() {
  sed -n "/^$2 DIALOGEX/,/^BEGIN/s/^CAPTION \"\(.*\)\"$/\1/p" "$root/src/resources/wizard_$1.rc" | sed 's/""/"/g'
}

# shot CAPTION FILE: the window of that caption, cut out of the screen.
shot() {
  local rect x y w h
  rect=$(ui rect "$1" | sed -n 's/^rect: //p')
  read -r x y w h <<<"$rect"
  sleep 1.5
  xwd -root -display "$DISPLAY" -silent | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage "$out/$2"
  echo "$1: $out/$2"
}

native_pages() {
  local welcome folder progress
  welcome=$(caption "$language" IDD_WELCOME)
  folder=$(caption "$language" IDD_CHANGE_FOLDER)
  progress=$(caption "$language" IDD_SETUP_PROGRESS)

  start_installer TEST_WELCOME_DIALOG=1
  ui wait "$welcome" >/dev/null
  shot "$welcome" welcome.png
  ui press "$welcome" "#1025" >/dev/null  # the check box "Change destination folder"
  shot "$welcome" welcome-checked.png
  ui press "$welcome" "#1" >/dev/null
  wait_installer

  start_installer TEST_CHANGE_DIALOG=1
  ui wait "$folder" >/dev/null
  shot "$folder" destination-folder.png
  # The shell's folder browser, with the page's title text; its caption is the system's own.
  if [ "$language" = en ]; then
    ui press "$folder" "#1028" >/dev/null
    sleep 2
    shot "Browse for Folder" folder-browser.png || true
    ui close "Browse for Folder" >/dev/null || true
  fi
  ui press "$folder" "#1" >/dev/null
  wait_installer

  start_installer TEST_PROGRESS_DIALOG=1
  ui wait "$progress" >/dev/null
  in_wine "$QRT_BUILD_DIR/src/progress/qrt_mailbox_post.exe" VekOperationSequenceSharedMemory 4 >/dev/null
  sleep 1
  shot "$progress" progress.png
  ui escape "$progress" >/dev/null
  wait_installer

  final_pages
}

# The final pages: complete (twice), plug-in disabled, restore prompts, incomplete.
final_pages() {
  local complete incomplete plugin restore page_tool
  complete=$(caption "$language" IDD_SETUP_COMPLETE)
  incomplete=$(caption "$language" IDD_SETUP_COMPLETE_ERROR)
  plugin=$(caption "$language" IDD_QUOR_PLUGIN)
  restore=$(caption "$language" IDD_RESTORE_SECURITY)
  # The complete page of the test switch (Back and the security text shown).
  start_installer TEST_FINAL_DIALOG=1
  ui wait "$complete" >/dev/null
  shot "$complete" complete.png
  ui press "$complete" "#2" >/dev/null
  wait_installer

  # The complete page offering the browser restart (the 32-bit installer's page after a
  # restart request), shown by the page tool.
  ( in_wine "$QRT_BUILD_DIR/src/wizard/qrt_show_final_page.exe" restart >/dev/null ) &
  page_tool=$!
  ui wait "$complete" >/dev/null
  shot "$complete" complete-restart.png
  ui press "$complete" "#2" >/dev/null
  wait "$page_tool" || true

  # A real install whose stand-in deployment library reports the plug-in disabled and stored
  # security decisions: the plug-in and restore-prompts pages come before the complete page.
  QRT_DEPLOY_ANSWERS=0,1,1,1 start_installer
  ui press "$(caption "$language" IDD_WELCOME)" "#1" >/dev/null
  ui wait "$plugin" 60000 >/dev/null
  shot "$plugin" plugin.png
  ui press "$plugin" "#1" >/dev/null
  ui wait "$restore" >/dev/null
  shot "$restore" restore-security.png
  ui press "$restore" "#1" >/dev/null
  ui press "$complete" "#2" >/dev/null
  wait_installer

  # A failing package: the incomplete page with the engine's code. A fresh prefix: the runtime
  # of the run above is installed.
  page_prefix
  start_installer MSI_CMDLINE=QRT_TEST_FAIL=1
  ui press "$(caption "$language" IDD_WELCOME)" "#1" >/dev/null
  ui wait "$incomplete" 60000 >/dev/null
  shot "$incomplete" error.png
  ui press "$incomplete" "#2" >/dev/null
  wait_installer
}

# One image with all pictures of a language, each named below it.
contact_sheet() {
  local tile
  tile="$((560 * dpi / 96))x$((420 * dpi / 96))>"
  mkdir -p "$shots/contact-sheets"
  montage -font DejaVu-Sans -pointsize 14 -label '%t' "$out"/*.png -tile 4x -geometry "$tile+12+12" \
    -background '#d0d0d0' -title "$language, $dpi DPI$([ "$high_contrast" = 0 ] || echo ', high contrast')" "$shots/contact-sheets/$language.png"
  echo "contact sheet: $shots/contact-sheets/$language.png"
}

for language in $languages; do
  out=$shots/$language
  rm -rf "$out"
  mkdir -p "$out"
  locale_name=$(system_locale "$language")
  [ -n "$locale_name" ] || { echo "no system locale for $language" >&2; exit 1; }
  (
    # Each language in a prefix of its own: the final pages install the runtime.
    PREFIX=""
    page_prefix
    # The installer's language follows the locale it starts in.
    "$root/tools/with-locale" "$locale_name" true
    export LOCPATH=${QRT_LOCALE_DIR:-$root/build/locales}
    { export LC_ALL=$locale_name.UTF-8; } 2>/dev/null
    native_pages
  )
done
# The HTML pages: every folder of pages in the sources (tests left out) and the page files the
# build generates, side by side as in the program's resources.
if [ "$dpi" = 96 ] && [ "$high_contrast" = 0 ]; then
mapfile -t page_dirs < <( { find "$root/src" -path '*/test' -prune -o -name '*.html' -printf '%h\n';
                            find "$QRT_BUILD_DIR/generated" -mindepth 1 -type d; } | sort -u)
NODE_PATH=/usr/share/nodejs node "$root/src/ui/test/page/screenshots.js" "$shots" "$languages" "$root/src/ui/pages" \
  "${page_dirs[@]}"
# The removal pages once more, filled with sample runtimes as the program fills them: these
# pictures replace the empty ones above.
NODE_PATH=/usr/share/nodejs node "$root/src/removal/test/page/screenshots.js" "$shots" "$languages"
fi
for language in $languages; do
  out=$shots/$language
  contact_sheet
done
