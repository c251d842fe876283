#!/usr/bin/env bash
# Checks that a release build is reproducible: clones the current commit twice, into folders of
# different names and lengths, builds the installer of each release preset in both, unsigned,
# and compares the installers and their symbols files byte for byte. Prints one line a file:
# "identical", or the first difference with its offset and the part of the file it falls in.
# Exits 1 on any difference. Uncommitted changes are not part of the check.
#   reproducible.sh [WORK_DIR]   the clones' parent folder (default build/reproducible), kept
#                                for inspection and replaced on the next run
# QRT_BUILD_LOCK names a lock file that each build holds, on a machine shared with other builds.
# With a compiler cache (ccache), the first clone compiles everything anew (CCACHE_RECACHE): the
# cache does not tell apart commands that differ only in their prefix maps, so an entry made
# before a map changed would otherwise stand in for what the compiler gives now. The second
# clone then takes the first one's objects from the cache, which hides a compiler that gives
# different bytes for the same input; CCACHE_DISABLE=1 builds both without the cache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m "${1:-$root/build/reproducible}")
presets=(x86-release x64-release)
files=(qrtoffline.exe qrtoffline.exe.debug)
commit=$(git -C "$root" rev-parse HEAD)
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
  echo "reproducible: uncommitted changes are left out; checking commit $commit"

# clone DIR: the commit in a fresh clone at DIR.
clone() {
  git clone --quiet --no-checkout "$root" "$1"
  git -C "$1" checkout --quiet --detach "$commit"
}
# build DIR PRESET [ENV...]: the installer of PRESET in the clone at DIR, without a signature,
# with the environment ENV; the output goes to a log beside the clone, shown when the build fails.
build() {
  local log=$1-$2.log dir=$1 preset=$2
  shift 2
  echo "building $preset in $dir"
  if ! (cd "$dir" && cmake --preset "$preset" -DQRT_SIGNING_PKCS12= -DQRT_SIGNING_PASSWORD_FILE= &&
        env "$@" ${QRT_BUILD_LOCK:+flock "$QRT_BUILD_LOCK"} cmake --build --preset "$preset" --target qrtoffline) >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "reproducible: the $preset build in $dir failed (log: $log)" >&2
    exit 2
  fi
}
# compare A B: "identical", or the first differing byte and where it lies in the PE file.
compare() {
  local first
  if first=$(cmp "$1" "$2" 2>&1); then
    echo "identical: ${1#"$work"/*/}"
    return 0
  fi
  local offset
  offset=$(sed -nE 's/.* differ: byte ([0-9]+),.*/\1/p' <<<"$first")
  if [ -z "$offset" ]; then
    echo "DIFFERENT: $first"
  else
    offset=$((offset - 1))
    printf 'DIFFERENT: %s and %s, first at offset 0x%x (%s)\n' "$1" "$2" "$offset" \
      "$("$root/tools/pe-part" "$1" "$offset")"
  fi
  return 1
}

rm -rf "$work"
mkdir -p "$work"
one=$work/one second=$work/the-second-clone
clone "$one"
clone "$second"
for preset in "${presets[@]}"; do
  build "$one" "$preset" CCACHE_RECACHE=1
  build "$second" "$preset"
done
different=0
for preset in "${presets[@]}"; do
  for file in "${files[@]}"; do
    compare "$one/build/$preset/$file" "$second/build/$preset/$file" || different=1
  done
done
if [ "$different" -eq 0 ]; then
  echo "reproducible: commit $commit gives identical installers"
else
  echo "reproducible: commit $commit gives different bytes"
fi
exit "$different"
