#!/usr/bin/env bash
# A long interactive install, as a runtime of real size gives: the large installer (3,000 files,
# 64 MiB; build it with `cmake --build --preset x64 --target qrtoffline-large`), whose runtime
# announces its own install stages 4 to 7 to the progress page. From the click on Install to the
# complete page the page is sampled every 250 ms: it answers every time within 5 s (the time after
# which Windows calls a window not responding), its bar never moves back, and it gets past three
# quarters before the install ends, which only the runtime's own stages can do. When the bar first
# passes a quarter, a half and three quarters, the watcher has it painted and takes a picture of
# the page off the screen (build/x64/long-install/): each must show the page, with its own colours
# and its bar filled at least to the mark (tests/scenarios/progress_picture.py). So that the page
# is still up for the last one, the stand-in runtime holds the install at the end of its own steps
# (QRT_TEST_HOLD_END) until the watcher has taken it.
source "$(dirname "$0")/lib.sh"
welcome="Quor Setup - Welcome"
progress_page="Quor Setup - Progress"
complete_page="Quor Setup - Complete"
large="$QRT_BUILD_DIR/qrtoffline-large.exe"
pictures="$QRT_BUILD_DIR/long-install"
[ -f "$large" ] || { echo "no large installer: build the target qrtoffline-large"; exit 1; }
holdfile=$(winepath_of "$QRT_BUILD_DIR/holdfile.exe")
mkdir -p "$pictures"
rm -f "$pictures"/progress-*.png "$pictures"/progress-*.bmp

use_fresh_prefix
held="$(temp_folder)/qrt-standin-held"
release="$(temp_folder)/qrt-standin-release"
rm -f "$held" "$release"
INSTALLER_EXE=$large start_installer "MSI_CMDLINE=QRT_TEST_HOLD_END=$holdfile"
ui wait "$welcome" >/dev/null
samples=$(mktemp)
started=$SECONDS
# The watcher starts before the click, so that it sees the page from its first moment. It takes
# the pictures itself, at the moment a mark is passed, once the bar has painted it.
in_wine "$QRT_BUILD_DIR/uidriver.exe" watch "$progress_page" 4005 "$complete_page" 250 300000 \
    "$(winepath_of "$pictures/progress")" |
  while IFS= read -r line; do
    echo "${line%$'\r'}" >>"$samples"
    case "${line%$'\r'}" in "until seen" | gone | "timed out") break ;; esac
  done &
watcher=$!
ui press "$welcome" "Install >" >/dev/null
# The watcher's line on the last mark ("picture 75: PATH", "gone before the picture 75" or
# "no picture 75: ..."), or its end.
past_last_picture() { grep -qE '^(.*picture 75.*|gone|timed out)$' "$samples"; }
check "the install is held at its end" eventually test -e "$held"
check "the watcher is past its last picture" eventually past_last_picture
touch "$release"
wait "$watcher" || true
ui press "$complete_page" Close >/dev/null
wait_installer
echo "install to complete page: $((SECONDS - started)) s, $(grep -c '^sample ' "$samples") samples"

# Every sample answered, within 5 s.
unanswered=$(awk '$1 == "sample" && $5 < 0' "$samples" | wc -l)
slowest=$(awk '$1 == "sample" && $5 > max { max = $5 } END { print max + 0 }' "$samples")
# The bar's positions in order: never lower than the one before.
backwards=$(awk '$1 == "sample" { if (seen && $3 < last) n++; last = $3; seen = 1 } END { print n + 0 }' "$samples")
highest=$(awk '$1 == "sample" && $3 > max { max = $3; range = $4 } END { printf "%d %d\n", max, range }' "$samples")
echo "slowest answer: $slowest ms; highest position: $highest"
check "the install ends with 0" test "$EXIT_CODE" = 0
check "the page was sampled" grep -q '^sample ' "$samples"
check "the complete page followed the progress page" grep -qx 'until seen' "$samples"
check "the page answered every sample within 5 s" test "$unanswered" = 0
check "the bar never moved back" test "$backwards" = 0
# shows_page MARK: the picture at the mark was taken while the page was up, and shows it.
shows_page() {
  local bitmap=$pictures/progress-$1.bmp ppm
  grep -q "^picture $1: " "$samples" || { grep "picture $1" "$samples" || echo "no picture at $1 %"; return 1; }
  ppm=$(mktemp)
  convert "$bitmap" -type TrueColor -depth 8 "ppm:$ppm"
  convert "$bitmap" "$pictures/progress-$1.png"
  rm -f "$bitmap"
  # The bar's four numbers, as words.
  /usr/bin/python3 "$(dirname "$0")/progress_picture.py" "$ppm" $(sed -n 's/^bar: //p' "$samples") "$1"
  local rc=$?
  rm -f "$ppm"
  return "$rc"
}
for mark in 25 50 75; do
  check "the bar passed $mark %" grep -qx "passed $mark" "$samples"
  check "the picture at $mark % shows the page" shows_page "$mark"
done
rm -f "$samples"
finish
