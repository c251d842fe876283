#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 300) from its corpus in the repository, with
# libFuzzer's -fork over JOBS processes (QRT_FUZZ_JOBS, default: the cores this process may use,
# so `taskset -c 0-3` gives 4), going on after a crash, timeout or leak; then adds the new inputs
# that reach new code to that corpus, minimised (libFuzzer's merge), and prints per target the
# executions, the coverage (edges) and the corpus before and after, and every crash, timeout or
# leak with its input. Builds the fuzz preset first (under the build lock when QRT_BUILD_LOCK
# names one, /tmp/qrt-build.lock by default). Exits 1 when a target failed or found something.
#   scripts/fuzz.sh [SECONDS]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-300}
jobs=${QRT_FUZZ_JOBS:-$(nproc)}
lock=${QRT_BUILD_LOCK:-/tmp/qrt-build.lock}

flock "$lock" bash -c 'cmake --preset fuzz >/dev/null && cmake --build --preset fuzz' || exit 1

# Each target's program and corpus, from the fuzz tests' commands (cmake/QrtFuzzRun.cmake).
targets=$(ctest --preset fuzz -N --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    args = dict(a[2:].split("=", 1) for a in test["command"] if a.startswith("-D") and "=" in a)
    if "FUZZER" in args:
        print(test["name"], args["FUZZER"], args["CORPUS"])
')
[ -n "$targets" ] || { echo "no fuzz target found" >&2; exit 1; }

# The edges a corpus reaches, as one pass over it counts them (the fork mode's own figure
# counts otherwise).
corpus_coverage() {
  "$1" -runs=0 "$2" 2>&1 | sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' | tail -1
}

work=$(mktemp -d /tmp/qrt-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
summary=""
while read -r name program corpus; do
  echo "== $name: ${seconds}s from $corpus, $jobs jobs"
  mkdir -p "$work/$name/new" "$work/$name/artifacts"
  before=$(find "$corpus" -type f | wc -l)
  covered_before=$(corpus_coverage "$program" "$corpus")
  log=$work/$name/log
  "$program" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/$name/artifacts/" "$work/$name/new" "$corpus" \
    >"$log" 2>&1
  status=$?
  # The fork mode's status lines: "#EXECUTIONS: cov: EDGES ft: ... crash: C time: ...".
  executions=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -1)
  # The new inputs that add coverage go to the corpus, the fewest that keep it.
  "$program" -merge=1 -merge_control_file="$work/$name/merge-control" "$corpus" "$work/$name/new" \
    >"$work/$name/merge.log" 2>&1
  after=$(find "$corpus" -type f | wc -l)
  covered_after=$(corpus_coverage "$program" "$corpus")
  line="$name: ${executions:-?} executions, coverage ${covered_before:-?} -> ${covered_after:-?} edges, corpus $before -> $after"
  for artifact in "$work/$name"/artifacts/*; do
    [ -e "$artifact" ] || continue
    kept=$root/build/fuzz/artifacts/$name
    mkdir -p "$kept"
    cp "$artifact" "$kept/"
    line="$line; FOUND $(basename "$artifact") (kept in $kept)"
    echo "-- $(basename "$artifact"), $(stat -c %s "$artifact") bytes:"
    od -A d -c "$artifact" | head -20
    grep -E 'broken property|ERROR: |SUMMARY: ' "$log" | head -5
    failed=1
  done
  if [ "$status" -ne 0 ]; then
    failed=1
    tail -40 "$log"
  fi
  echo "$line"
  summary="$summary$line"$'\n'
done <<<"$targets"

echo
echo "== fuzzing, ${seconds}s per target, $jobs jobs"
printf '%s' "$summary"
exit $failed
