# Sourced by the scripts that drive the real installer's pages outside the tests (screenshots,
# start-up benchmark): the tests' helpers, a throw-away copy of the tests' prefix (x64 build),
# and Xvfb on a private display when there is no display. Everything goes again on exit.
# Expects `root` to be the project folder. With SESSION_DPI set, the prefixes' screen has that
# many dots per inch (the tests' prefix copied with that DPI by tools/wine-run --dpi).
export QRT_SOURCE_DIR=$root QRT_BUILD_DIR=$root/build/x64 QRT_TEST_WINEPREFIX=$root/build/x64/wine-tests
# The signed installer is written without the execute bit; Wine does not need it.
[ -f "$QRT_BUILD_DIR/qrtoffline.exe" ] || { echo "build the x64 preset first" >&2; exit 1; }
if [ -n "${SESSION_DPI:-}" ]; then
  "$root/tools/wine-run" --prefix "$QRT_TEST_WINEPREFIX" --dpi "$SESSION_DPI" cmd /c exit 0
  QRT_TEST_WINEPREFIX=$QRT_TEST_WINEPREFIX-dpi$SESSION_DPI
fi
source "$root/tests/scenarios/lib.sh"

session_xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$((200 + RANDOM % 300))
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  session_xvfb_pid=$!
  for _ in $(seq 600); do [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
fi
finish_session() {
  drop_prefix
  [ -z "$session_xvfb_pid" ] || kill "$session_xvfb_pid" 2>/dev/null || true
}
use_fresh_prefix
trap finish_session EXIT
