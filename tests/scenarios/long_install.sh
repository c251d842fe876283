#!/usr/bin/env bash
# A long interactive install, as a runtime of real size gives: the large installer (3,000 files,
# 64 MiB; build it with `cmake --build --preset x64 --target qrtoffline-large`), whose runtime
# announces its own install stages 4 to 7 to the progress page. From the click on Install to the
# complete page the page is sampled every 250 ms: it answers every time within 5 s (the time after
# which Windows calls a window not responding), its bar never moves back, and it gets past three
# quarters before the install ends, which only the runtime's own stages can do. Pictures of the page
# when the bar first passes a quarter, a half and three quarters go to build/x64/long-install/.
source "$(dirname "$0")/lib.sh"
welcome="Quor Setup - Welcome"
progress_page="Quor Setup - Progress"
complete_page="Quor Setup - Complete"
large="$QRT_BUILD_DIR/qrtoffline-large.exe"
pictures="$QRT_BUILD_DIR/long-install"
[ -f "$large" ] || { echo "no large installer: build the target qrtoffline-large"; exit 1; }
mkdir -p "$pictures"
rm -f "$pictures"/progress-*.png

use_fresh_prefix
INSTALLER_EXE=$large start_installer
ui wait "$welcome" >/dev/null
samples=$(mktemp)
started=$SECONDS
# The watcher starts before the click, so that it sees the page from its first moment.
# Read line by line as they come (a filter such as tr would hold them back in its buffer), so that
# each picture shows the page at the moment its line tells.
in_wine "$QRT_BUILD_DIR/uidriver.exe" watch "$progress_page" 4005 "$complete_page" 250 |
  while IFS= read -r line; do
    line=${line%$'\r'}
    echo "$line" >>"$samples"
    case "$line" in
      "rect: "*) read -r x y w h <<<"${line#rect: }" ;;
      "passed "*)
        xwd -root -display "$DISPLAY" -silent |
          convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage "$pictures/progress-${line#passed }.png" ;;
      "until seen" | gone | "timed out") break ;;
    esac
  done &
watcher=$!
ui press "$welcome" "Install >" >/dev/null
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
for mark in 25 50 75; do
  check "the bar passed $mark %" grep -qx "passed $mark" "$samples"
  check "a picture at $mark %" test -s "$pictures/progress-$mark.png"
done
rm -f "$samples"
finish
