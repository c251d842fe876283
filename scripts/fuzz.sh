#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 300) from its corpus in the repository, adds the
# new inputs that reach new code to that corpus, minimised (libFuzzer's merge), and prints per
# target the executions, the coverage (edges) and the corpus before and after, and any crash,
# timeout or leak with its input. Builds the fuzz preset first (under the build lock when
# QRT_BUILD_LOCK names one, /tmp/qrt-build.lock by default). Exits 1 when a target failed.
#   scripts/fuzz.sh [SECONDS]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-300}
lock=${QRT_BUILD_LOCK:-/tmp/qrt-build.lock}

flock "$lock" bash -c 'cmake --preset fuzz >/dev/null && cmake --build --preset fuzz' || exit 1

# Each target's program and corpus, from the fuzz tests' commands (cmake/QrtFuzzRun.cmake).
targets=$(ctest --preset fuzz -N --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    args = dict(a[2:].split("=", 1) for a in test["command"] if a.startswith("-D") and "=" in a)
    print(test["name"], args["FUZZER"], args["CORPUS"])
')
[ -n "$targets" ] || { echo "no fuzz target found" >&2; exit 1; }

work=$(mktemp -d /tmp/qrt-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
summary=""
while read -r name program corpus; do
  echo "== $name: ${seconds}s from $corpus"
  mkdir -p "$work/$name/new" "$work/$name/artifacts"
  before=$(find "$corpus" -type f | wc -l)
  log=$work/$name/log
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$name/artifacts/" "$work/$name/new" "$corpus" >"$log" 2>&1
  status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  # The new inputs that add coverage go to the corpus, the fewest that keep it.
  # The control file by its full path: the merge targets change their working folder and TMPDIR.
  "$program" -merge=1 -merge_control_file="$work/$name/merge-control" "$corpus" "$work/$name/new" \
    >"$work/$name/merge.log" 2>&1
  after=$(find "$corpus" -type f | wc -l)
  line="$name: ${executions:-?} executions, coverage ${coverage:-?} edges, corpus $before -> $after"
  for artifact in "$work/$name"/artifacts/*; do
    [ -e "$artifact" ] || continue
    kept=$root/build/fuzz/artifacts/$name
    mkdir -p "$kept"
    cp "$artifact" "$kept/"
    line="$line; FOUND $(basename "$artifact") (kept in $kept)"
    echo "-- $(basename "$artifact"), $(stat -c %s "$artifact") bytes:"
    od -A d -c "$artifact" | head -20
    grep -E 'broken property|ERROR: |SUMMARY: ' "$log" | head -5
  done
  if [ "$status" -ne 0 ]; then
    failed=1
    tail -40 "$log"
  fi
  echo "$line"
  summary="$summary$line"$'\n'
done <<<"$targets"

echo
echo "== fuzzing, ${seconds}s per target"
printf '%s' "$summary"
exit $failed
