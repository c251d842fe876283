#!/usr/bin/env bash
# with-display.sh COMMAND...: runs COMMAND on an X display of its own (Xvfb, 1280x1024, 24 bits),
# for a test that takes pictures of the whole screen: on a display shared with the tests beside
# it, their windows would be in its pictures. The caller's display is passed on as
# QRT_SHARED_DISPLAY, for the programs of the tests' own prefix, whose Wine server outlives this
# display. The display ends with the command; its exit code is this script's.
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/qrt-display.XXXXXX")
xvfb=""
stop() {
  [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
  rm -rf "$work"
}
trap stop EXIT
# The server picks a free display number and writes it once it takes connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
# The bound only guards against a server that never starts.
end=$((SECONDS + 60))
until [ -s "$work/display" ] || [ "$SECONDS" -ge "$end" ] || ! kill -0 "$xvfb" 2>/dev/null; do sleep 0.05; done
[ -s "$work/display" ] || { echo "with-display: Xvfb did not start" >&2; exit 1; }
export QRT_SHARED_DISPLAY=${DISPLAY:-}
export DISPLAY=:$(head -n 1 "$work/display")
"$@"
