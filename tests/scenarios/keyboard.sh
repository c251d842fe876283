#!/usr/bin/env bash
# The interactive install by the keyboard alone, through the real executable: every key is typed as
# a user types it (SendInput from the UI driver in the same Wine prefix), never a message posted to
# a control. On the welcome, destination-folder and complete pages Tab and Shift+Tab go round every
# control that takes input in reading order and reach nothing else; Space toggles check boxes;
# Enter presses the default button; Alt with the underlined letter presses its button, in English,
# German and Japanese; Esc asks the cancel question, which answers to typed keys. On the progress
# page of a real install Tab, Enter and Esc change nothing. One case is a whole install from the
# welcome page to the complete page by keys alone.
#
# Keys under Xvfb without a window manager: the foreground window and each thread's focus are the
# Wine server's own. Each page comes up in the foreground by itself (the driver prints what had the
# foreground when it found the page, and the scenario checks it, as a user without a mouse needs
# it); the driver then still calls SetForegroundWindow on the page from its own process, lets the
# page's thread handle the activation, and checks GetForegroundWindow. The keyboard focus is read
# with GetGUIThreadInfo of the page's thread. SendInput hands the keys to the Wine server, which
# queues them to the thread of the foreground window: the X server's input focus plays no part
# (it stays on PointerRoot, where Xvfb starts it), and scenarios side by side on one display do not
# share a keyboard, as each prefix has its own Wine server. After each key event the driver waits
# until the page's thread has taken it from its queue (that thread's key state, shared with the
# driver through AttachThreadInput) and has gone round its message loop again; it never sleeps.
# The characters the keys give come from the X server's keyboard layout, which Xvfb starts as US
# English: VkKeyScanW knows no key for "Ä", so Alt+Ä on the German destination-folder page
# ("&Ändern...", Change) cannot be typed here. That one case is left out; the scenario checks that
# the driver still finds no key for it, so that the case comes back once a layout can type it.
#
# The install itself is too short to type into its progress page: the stand-in runtime's test hook
# QRT_TEST_HOLD holds the install, with the page up, until the scenario lets it go. (The progress
# page alone, TEST_PROGRESS_DIALOG, is a test form that Escape ends by design, not the install's page.)
source "$(dirname "$0")/lib.sh"
runtime_key='HKLM\SOFTWARE\QuorSoft\Quor Runtime Environment\1.8.0_51'
product_key='HKLM\SOFTWARE\QuorSoft'
default_folder='C:\Program Files\Quor\qrt1.8.0_51\'
question="Quor Setup"
browser="Browse for Folder"
holdfile=$(winepath_of "$QRT_BUILD_DIR/holdfile.exe")
final_page_tool="$QRT_BUILD_DIR/src/wizard/qrt_show_final_page.exe"
# The pages' captions in each language (src/resources/wizard_*.rc).
declare -A welcome=([en]="Quor Setup - Welcome" [de]="Quor-Setup - Willkommen" [ja]="Quor セットアップ - ようこそ")
declare -A folder_page=([en]="Quor Setup - Destination Folder" [de]="Quor-Setup - Zielordner"
                        [ja]="Quor セットアップ - インストール先フォルダ")
declare -A complete_page=([en]="Quor Setup - Complete" [de]="Quor-Setup - Abgeschlossen" [ja]="Quor セットアップ - 完了")
declare -A progress_of=([en]="Quor Setup - Progress" [de]="Quor-Setup - Fortschritt" [ja]="Quor セットアップ - 進行状況")
progress_page=${progress_of[en]}
# Control ids: the welcome page's check box; the folder page's path, Change and Back; the complete
# page's restart box and Back; the default buttons (1) and Cancel or Close (2).
box=1025 folder_path=1034 change=1028 back=1029 restart_box=3044

installed_folder() { reg_query 64 "$runtime_key\\MSI" INSTALLDIR | sed -n 's/.*REG_SZ *//p'; }
install_status() { reg_query 64 "$product_key" InstallStatus | sed -n 's/.*REG_SZ *//p'; }
held() { test -e "$(temp_folder)/qrt-standin-held"; }
release_install() { : >"$(temp_folder)/qrt-standin-release"; }

# typed [--passing PAGE]... CAPTION KEY...: types the keys into the window; the driver's lines, the
# window's state after each key. A key that went elsewhere leaves the run on another page than the
# one the scenario is at: when the window never comes, or another page (not a PAGE that goes by
# itself) came in its place, the scenario ends at once, with the page it found, as every later
# step would wait for a page that is not there.
# Every call and what the driver printed go to a transcript too, shown when a check failed.
typed() {
  local out rc=0
  out=$(ui keys "$@") || rc=$?
  printf '%s\n' "$out"
  { printf '$ keys'; printf ' "%s"' "$@"; printf ' (exit code %s)\n%s\n' "$rc" "$out"; } >>"$transcript"
  if [ "$rc" = 4 ]; then
    tail -n 1 <<<"$out" >"$off_course"
    kill -USR1 "$$"
  fi
}
off_course=$(mktemp)
transcript=$(mktemp)
# show_transcript: the driver's last calls, after a failed check.
show_transcript() {
  if [ "$scenario_failures" -ne 0 ]; then
    echo "the UI driver's last calls:"
    tail -n 150 "$transcript"
  fi
  rm -f "$transcript"
}
stop_off_course() {
  echo "FAILED: the scenario is off its course: $(cat "$off_course")"
  rm -f "$off_course"
  scenario_failures=$((scenario_failures + 1))
  show_transcript
  exit 1
}
trap stop_off_course USR1
# value NAME TEXT: the last value of the state line NAME ("focus", "foreground", "checked 1025").
value() { sed -n "s/^$1: //p" <<<"$2" | tail -n 1; }
# values NAME TEXT: every value of the state line NAME, one a line.
values() { sed -n "s/^$1: //p" <<<"$2"; }
is() { test "$1" = "$2"; }
has_line() { grep -qxF -- "$2" <<<"$1"; }
inputs_of() { ui inputs "$1" | sed -n 's/^input: //p'; }
# inputs_are CAPTION CONTROL...: the controls that take input, in reading order, are these.
inputs_are() {
  local caption=$1 found
  shift
  found=$(inputs_of "$caption")
  [ "$found" = "$(printf '%s\n' "$@")" ] || { printf 'controls that take input:\n%s\n' "$found"; return 1; }
}

# tab_cycle CAPTION KEY: one KEY (tab or shift+tab) for each control that takes input moves the
# focus from the control that has it through each of those controls in reading order (backwards
# for shift+tab) and back to it, and never anywhere else.
tab_cycle() {
  local caption=$1 key=$2 step=1 order=() typed_keys=() focus=() start=-1 i n expected
  [ "$key" = tab ] || step=-1
  mapfile -t order < <(inputs_of "$caption")
  n=${#order[@]}
  [ "$n" -gt 0 ] || { echo "no control takes input: $caption"; return 1; }
  for ((i = 0; i < n; i++)); do typed_keys+=("$key"); done
  mapfile -t focus < <(values focus "$(typed "$caption" "${typed_keys[@]}")")
  for ((i = 0; i < n; i++)); do [ "${order[i]}" != "${focus[0]:-}" ] || start=$i; done
  if [ "$start" -lt 0 ]; then
    echo "the focus is on ${focus[0]:-nothing}, not on a control that takes input (${order[*]})"
    return 1
  fi
  for ((i = 1; i <= n; i++)); do
    expected=${order[((start + step * i) % n + n) % n]}
    if [ "${focus[i]:-}" != "$expected" ]; then
      echo "$key $i of $n: the focus is on ${focus[i]:-nothing}, not on $expected"
      echo "reading order: ${order[*]}; focus: ${focus[*]}"
      return 1
    fi
  done
}
# tab_to CAPTION CONTROL: tabs until the control ("Button 1025") has the focus, along the reading
# order; prints the driver's lines.
tab_to() {
  local caption=$1 target=$2 order=() now at=-1 from=-1 i n keys_needed=()
  mapfile -t order < <(inputs_of "$caption")
  n=${#order[@]}
  now=$(value focus "$(typed "$caption")")
  for ((i = 0; i < n; i++)); do
    [ "${order[i]}" != "$target" ] || at=$i
    [ "${order[i]}" != "$now" ] || from=$i
  done
  [ "$at" -ge 0 ] && [ "$from" -ge 0 ] || { echo "cannot tab from $now to $target"; return 0; }
  for ((i = 0; i < ((at - from + n) % n); i++)); do keys_needed+=(tab); done
  typed "$caption" "${keys_needed[@]}"
}
# went_away TEXT CAPTION: the driver saw the window go after the last key.
went_away() { has_line "$1" "went away: $2"; }
# in_front [--passing PAGE]... CAPTION: the window is there, enabled, and has the foreground by
# itself, before the driver asks for it: a user without a mouse could not give it the foreground.
in_front() { is "$(value "foreground on arrival" "$(typed "$@")")" "${@: -1}"; }
# same_state TEXT: the foreground and the focus after every key are what they were before the first.
same_state() {
  local name
  for name in foreground focus; do
    [ "$(values "$name" "$1" | sort -u | wc -l)" = 1 ] || { values "$name" "$1"; return 1; }
  done
}
folder_shown() { grep -xF "Static $folder_path: $1" <<<"$(ui wait "$2")" >/dev/null; }
# has_folder_tree CAPTION: the window of that caption is up now and shows a folder tree.
has_folder_tree() { grep -q '^SysTreeView32 ' <<<"$(ui wait "$1" 0 || true)"; }

# Compiles the locales the German and Japanese runs need; the installer's language follows LC_ALL.
locales=$("$QRT_SOURCE_DIR/tools/with-locale" de_DE printenv LOCPATH)
"$QRT_SOURCE_DIR/tools/with-locale" ja_JP true
export LOCPATH=$locales

# A whole install by the keyboard, held on its progress page. Welcome: the Tab cycle both ways,
# Esc asks the question and No (typed) keeps the page, Space toggles the check box, Enter on the
# check box presses Install. Progress: Tab, Enter and Esc change nothing. Complete: the Tab cycle,
# Enter closes it. The run ends with 0 and the runtime is installed.
use_fresh_prefix
rm -f "$(temp_folder)"/qrt-standin-{held,release}
start_installer "MSI_CMDLINE=QRT_TEST_HOLD=$holdfile"
w=${welcome[en]}
check "welcome: the controls that take input, in reading order" inputs_are "$w" \
  "SysLink 487001" "SysLink 487002" "Button $box" "Button 2" "Button 1"
state=$(typed "$w")
check "welcome: the page comes up in the foreground" is "$(value "foreground on arrival" "$state")" "$w"
check "welcome: Install has the focus" is "$(value focus "$state")" "Button 1"
check "welcome: Tab goes round every control that takes input in reading order" tab_cycle "$w" tab
check "welcome: Shift+Tab goes round them backwards" tab_cycle "$w" shift+tab
out=$(typed "$w" esc)
check "welcome: Esc asks the cancel question" is "$(value foreground "$out")" "$question"
check "the question asks about this version" grep -qxF \
  "Static 65535: Are you sure you want to cancel Quor 1.8.0_51 installation?" <(ui wait "$question")
check "the question has the keyboard's focus on No" is "$(value focus "$(typed "$question")")" "Button 7"
out=$(typed "$question" n)
check "welcome: No (typed n) ends the question" went_away "$out" "$question"
state=$(typed "$w")
check "welcome: No keeps the page, in the foreground" is "$(value "foreground on arrival" "$state")" "$w"
check "welcome: No gives the focus back to Install" is "$(value focus "$state")" "Button 1"
check "welcome: No keeps the check box clear" is "$(value "checked $box" "$state")" 0
out=$(tab_to "$w" "Button $box")
check "welcome: Tab reaches the check box" is "$(value focus "$out")" "Button $box"
out=$(typed "$w" space)
check "welcome: Space ticks the check box" is "$(value "checked $box" "$out")" 1
out=$(typed "$w" space)
check "welcome: Space again clears it" is "$(value "checked $box" "$out")" 0
check "welcome: the check box keeps the focus" is "$(value focus "$out")" "Button $box"
out=$(typed "$w" enter)
check "welcome: Enter on the check box presses Install" went_away "$out" "$w"
state=$(typed "$progress_page")
check "progress: the page comes up in the foreground" \
  is "$(value "foreground on arrival" "$state")" "$progress_page"
check "the install is held on its way" eventually held
out=$(typed "$progress_page" tab enter esc)
check "progress: Tab, Enter and Esc were typed into the page" \
  is "$(values key "$out" | tr '\n' ' ')" "tab enter esc "
check "progress: the page keeps the foreground and its focus after each key" same_state "$state"$'\n'"$out"
check "progress: no question appears" ui gone "$question" 0
check "progress: the page stays in the foreground" in_front "$progress_page"
release_install
c=${complete_page[en]}
state=$(typed --passing "$progress_page" "$c")
check "complete: the page comes up in the foreground" is "$(value "foreground on arrival" "$state")" "$c"
check "complete: Close has the focus" is "$(value focus "$state")" "Button 2"
check "complete: the controls that take input, in reading order" inputs_are "$c" "SysLink 3041" "Button 2"
check "complete: Tab goes round every control that takes input in reading order" tab_cycle "$c" tab
check "complete: Shift+Tab goes round them backwards" tab_cycle "$c" shift+tab
out=$(typed "$c" enter)
check "complete: Enter closes the page" went_away "$out" "$c"
wait_installer
check "the keyboard install ends with 0" is "$EXIT_CODE" 0
check "the keyboard install put the runtime in the default folder" is "$(installed_folder)" "$default_folder"
check "the keyboard install clears InstallStatus" test -z "$(install_status)"
check "the keyboard install logs no cancel" bash -c '! grep -qF "cancelled" <<<"$1"' _ "$(log_records)"

# The destination-folder page: reached by ticking the check box with Space and Alt+I; the Tab
# cycle both ways; Esc asks the question and No keeps the page; Alt+B goes back to the welcome page
# with the box ticked, Enter there comes back; Alt+C opens the folder browser, Esc closes it and
# the page is as it was; Alt+N installs, Alt+C closes the complete page.
use_fresh_prefix
start_installer
f=${folder_page[en]}
tab_to "$w" "Button $box" >/dev/null
out=$(typed "$w" space)
check "welcome: Space ticks the check box for the folder page" is "$(value "checked $box" "$out")" 1
out=$(typed "$w" "alt+&1")
check "welcome: Alt+I presses Install" went_away "$out" "$w"
state=$(typed "$f")
check "folder: the page comes up in the foreground" is "$(value "foreground on arrival" "$state")" "$f"
check "folder: Next has the focus" is "$(value focus "$state")" "Button 1"
check "folder: the controls that take input, in reading order" inputs_are "$f" \
  "Button $change" "Button $back" "Button 1"
check "folder: Tab goes round every control that takes input in reading order" tab_cycle "$f" tab
check "folder: Shift+Tab goes round them backwards" tab_cycle "$f" shift+tab
out=$(typed "$f" esc)
check "folder: Esc asks the cancel question" is "$(value foreground "$out")" "$question"
out=$(typed "$question" n)
check "folder: No (typed n) ends the question" went_away "$out" "$question"
state=$(typed "$f")
check "folder: No keeps the page, in the foreground" is "$(value "foreground on arrival" "$state")" "$f"
check "folder: No gives the focus back to Next" is "$(value focus "$state")" "Button 1"
out=$(typed "$f" "alt+&$back")
check "folder: Alt+B goes back" went_away "$out" "$f"
state=$(typed "$w")
check "folder: back on the welcome page, in the foreground" is "$(value "foreground on arrival" "$state")" "$w"
check "folder: back on the welcome page with the box ticked" is "$(value "checked $box" "$state")" 1
out=$(typed "$w" enter)
check "welcome: Enter presses Install again" went_away "$out" "$w"
check "folder: the page again, in the foreground" in_front "$f"
out=$(typed "$f" "alt+&$change")
check "folder: Alt+C opens the folder browser" is "$(value foreground "$out")" "$browser"
check "folder: the folder browser shows its tree" has_folder_tree "$browser"
out=$(typed "$browser" esc)
check "folder: Esc closes the folder browser" went_away "$out" "$browser"
state=$(typed "$f")
check "folder: the page has the foreground again" is "$(value "foreground on arrival" "$state")" "$f"
check "folder: Change keeps the focus" is "$(value focus "$state")" "Button $change"
check "folder: the folder is as it was" folder_shown "$default_folder" "$f"
out=$(typed "$f" "alt+&1")
check "folder: Alt+N goes on" went_away "$out" "$f"
check "complete: the page comes up in the foreground" in_front --passing "$progress_page" "$c"
out=$(typed "$c" "alt+&2")
check "complete: Alt+C closes the page" went_away "$out" "$c"
wait_installer
check "the install through the folder page ends with 0" is "$EXIT_CODE" 0
check "the install through the folder page put the runtime in the default folder" \
  is "$(installed_folder)" "$default_folder"

# Esc on the welcome page and Yes (typed y): the run ends with 0, leaves "InstallStatus"="decline"
# and installs nothing.
use_fresh_prefix
start_installer
out=$(typed "$w" esc)
check "cancel: Esc asks the question" is "$(value foreground "$out")" "$question"
check "cancel: the question comes up in the foreground" in_front "$question"
out=$(typed "$question" y)
check "cancel: Yes (typed y) ends the question" went_away "$out" "$question"
wait_installer
check "cancel: the run ends with 0" is "$EXIT_CODE" 0
check "cancel: InstallStatus is decline" is "$(install_status)" decline
check "cancel: it is logged" has_line "$(log_records)" "The user cancelled from Welcome dialog. Exit code: 0"
check "cancel: nothing is installed" test -z "$(installed_folder)"

# The complete page alone, with Back and the security link: the Tab cycle both ways, Alt+C closes it.
start_installer TEST_FINAL_DIALOG=1
check "final page: the page comes up in the foreground" in_front "$c"
check "final page: the controls that take input, in reading order" inputs_are "$c" \
  "SysLink 3041" "SysLink 3046" "Button $back" "Button 2"
check "final page: Tab goes round every control that takes input in reading order" tab_cycle "$c" tab
check "final page: Shift+Tab goes round them backwards" tab_cycle "$c" shift+tab
out=$(typed "$c" "alt+&2")
check "final page: Alt+C closes it" went_away "$out" "$c"
wait_installer
check "final page: the run ends with 0" is "$EXIT_CODE" 0

# The complete page with the browser-restart offer (the page tool; the 64-bit installer never
# offers the restart): its check box is in the Tab cycle, Space toggles it, Enter closes the page
# with the box as Space left it.
tool_out=$(mktemp)
( in_wine "$final_page_tool" restart >"$tool_out" ) &
tool=$!
check "restart offer: the page comes up in the foreground" in_front "$c"
check "restart offer: the check box takes input" grep -qxF "Button $restart_box" <(inputs_of "$c")
check "restart offer: Tab goes round every control that takes input in reading order" tab_cycle "$c" tab
check "restart offer: Shift+Tab goes round them backwards" tab_cycle "$c" shift+tab
out=$(tab_to "$c" "Button $restart_box")
check "restart offer: the box starts checked" is "$(value "checked $restart_box" "$out")" 1
out=$(typed "$c" space)
check "restart offer: Space clears the box" is "$(value "checked $restart_box" "$out")" 0
out=$(typed "$c" space)
check "restart offer: Space checks it again" is "$(value "checked $restart_box" "$out")" 1
out=$(typed "$c" enter)
check "restart offer: Enter closes the page" went_away "$out" "$c"
wait "$tool" || true
check "restart offer: the page closed with the restart kept" grep -qxF "result: 2, restart: 1" <(tr -d '\r' <"$tool_out")
rm -f "$tool_out"

# German and Japanese: Alt with each page's underlined letters (Alt+I on the welcome page, Back and
# Next on the folder page, Close on the complete page) and the Tab cycles of their own layouts;
# Change opens the folder browser in Japanese. German Change is Alt+Ä, which the US layout cannot
# type (see the top).
declare -A system_locale=([de]=de_DE.UTF-8 [ja]=ja_JP.UTF-8)
for language in de ja; do
  use_fresh_prefix
  LC_ALL=${system_locale[$language]} start_installer
  w=${welcome[$language]} f=${folder_page[$language]} c=${complete_page[$language]}
  check "$language welcome: the page comes up in the foreground" in_front "$w"
  check "$language welcome: Tab goes round every control that takes input in reading order" tab_cycle "$w" tab
  check "$language welcome: Shift+Tab goes round them backwards" tab_cycle "$w" shift+tab
  tab_to "$w" "Button $box" >/dev/null
  out=$(typed "$w" space)
  check "$language welcome: Space ticks the check box" is "$(value "checked $box" "$out")" 1
  out=$(typed "$w" "alt+&1")
  check "$language welcome: Alt with Install's letter presses it" went_away "$out" "$w"
  check "$language folder: the page comes up in the foreground" in_front "$f"
  check "$language folder: Tab goes round every control that takes input in reading order" tab_cycle "$f" tab
  check "$language folder: Shift+Tab goes round them backwards" tab_cycle "$f" shift+tab
  out=$(typed "$f" "alt+&$back")
  check "$language folder: Alt with Back's letter goes back" went_away "$out" "$f"
  out=$(typed "$w" "alt+&1")
  check "$language welcome: Alt with Install's letter shows the folder page again" went_away "$out" "$w"
  if [ "$language" = de ]; then
    out=$(typed "$f" "alt+&$change")
    check "de folder: Alt+Ä is still untypable on this keyboard layout" \
      has_line "$out" "cannot type: alt+&$change (no key types Ä on this keyboard layout)"
  else
    out=$(typed "$f" "alt+&$change")
    shown=$(value foreground "$out")
    check "ja folder: Alt+C opens the folder browser" has_folder_tree "$shown"
    out=$(typed "$shown" esc)
    check "ja folder: Esc closes the folder browser" went_away "$out" "$shown"
    check "ja folder: the page has the foreground again" in_front "$f"
    check "ja folder: the folder is as it was" folder_shown "$default_folder" "$f"
  fi
  out=$(typed "$f" "alt+&1")
  check "$language folder: Alt with Next's letter goes on" went_away "$out" "$f"
  check "$language complete: the page comes up in the foreground" in_front --passing "${progress_of[$language]}" "$c"
  check "$language complete: Tab goes round every control that takes input in reading order" tab_cycle "$c" tab
  out=$(typed "$c" "alt+&2")
  check "$language complete: Alt with Close's letter closes the page" went_away "$out" "$c"
  wait_installer
  check "$language: the run ends with 0" is "$EXIT_CODE" 0
  check "$language: the runtime is installed" is "$(installed_folder)" "$default_folder"
done
rm -f "$off_course"
show_transcript
finish
