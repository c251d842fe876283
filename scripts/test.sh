#!/usr/bin/env bash
# Builds and runs every test: the platform-free code natively with sanitizers, its fuzz
# targets for a short while, the x86 release installer (the product: built, its imports and size
# checked), the Windows build's unit tests and scenarios under Wine (x64, the release code
# generation with the tests' addresses), and the 32-bit tier (x86, the same code generation,
# in the 32-bit Wine root). Ends with each CTest summary and a closing total.
# The tests run side by side, as many at a time as this process may use cores (nproc follows
# taskset); those that share something hold a lock of it (RESOURCE_LOCK), and each has a limit a
# few times what it takes on a busy 2-core machine.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh || exit 1

# The tests' Wine servers (and Wine's services with them) end with the run, so that the machine
# is idle again once the command returns: the 64-bit prefixes here (the shared one, its copies
# at other DPIs and the other users' prefixes), the 32-bit tier's in its root.
stop_wine() {
  local prefix
  for prefix in "$root"/build/x64/wine-tests "$root"/build/x64/wine-tests-dpi* "$root"/build/x64/wine-tests-user-*; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null
  done
  for prefix in "$root"/build/x86/wine-tests "$root"/build/x86/wine-tests-user-*; do
    [ -d "$prefix" ] && scripts/x86-root.sh run env WINEPREFIX="$prefix" wineserver -k 2>/dev/null
  done
  return 0
}

if [ -z "${DISPLAY:-}" ]; then
  # The server picks a free display number and writes it once it takes connections (a number
  # picked here might be another run's); the limit only guards against a server that never starts.
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 600); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 "$display_file")
  rm -f "$display_file"
  trap 'kill $xvfb_pid 2>/dev/null; stop_wine' EXIT
else
  trap stop_wine EXIT
fi
jobs=$(nproc)

passed=0 failed=0
summary=$(mktemp)
# phase NAME: marks the start of a build or a CTest run, with the time the command has taken so far.
phase() { printf '=== %s (at %dm%02ds)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }
# run_ctest NAME ARGS...: runs CTest, keeps its counts.
run_ctest() {
  local name=$1
  shift
  phase "$name"
  # --timeout: the limit of a test that has none of its own.
  ctest -j "$jobs" --timeout 300 "$@" 2>&1 | tee "$summary"
  local line
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$summary" | tail -n 1)
  if [ -z "$line" ] && grep -q 'No tests were found' "$summary"; then return; fi
  if [ -z "$line" ]; then
    echo "$name: CTest gave no summary"
    failed=$((failed + 1))
    return
  fi
  local bad total
  bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$line")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
}
# The preset is configured every time, so that a build folder made before a preset changed
# (its build type, say) follows the preset.
build() {
  phase "build $1"
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" "${@:2}"
}

if build native; then run_ctest native --preset native; else failed=$((failed + 1)); fi
if build fuzz; then run_ctest fuzz --preset fuzz; else failed=$((failed + 1)); fi
# The x86 release installer is built before the x64 tests run: they check its import table and
# size too.
if build x64; then x64_built=1; else x64_built=0; failed=$((failed + 1)); fi
if ! build x86-release --target qrtoffline; then failed=$((failed + 1)); fi
# Label "large": the scenarios of the installers of real size, built only when asked for.
if [ "$x64_built" = 1 ]; then run_ctest x64 --preset x64 -LE large; fi
# The 32-bit tier: the installer we ship, built with the tests' addresses, runs its scenarios
# and its unit tests in the 32-bit Wine root (emulated, so slower).
if build x86; then
  run_ctest x86 --preset x86 -L 'x86|imports'
else
  failed=$((failed + 1))
fi
rm -f "$summary"

echo
phase end
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
