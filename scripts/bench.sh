#!/usr/bin/env bash
# The benchmark table: each goal beside the measured value, its baseline and their ratio, the
# timings as medians of ROUNDS runs (5 by default). A benchmark, not a test: nothing fails on a
# slow figure.
#   scripts/bench.sh [ROUNDS]
# Code sizes come from the release presets (x86-release, x64-release); the runs use the x64
# preset (the same code generation with the tests' addresses) under Wine, each in a fresh copy
# of the tests' prefix, under Xvfb when there is no display. The install, extraction and start-up
# rows run at three package sizes: the usual stand-in runtime, and the installers of real size
# (qrtoffline-medium: 1,000 files in 16 MiB; qrtoffline-large: 3,000 files in 64 MiB). Missing
# builds are built first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rounds=${1:-5}

build_if_missing() {
  local preset=$1 file=$2
  shift 2
  [ -f "build/$preset/$file" ] && return 0
  cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" "$@" >/dev/null
}
build_if_missing x86-release qrtoffline.exe --target qrtoffline
build_if_missing x64-release qrtoffline.exe --target qrtoffline
build_if_missing x64 minimal_dialog.exe
build_if_missing x64 extract_bench.exe --target extract_bench
build_if_missing x64 qrtoffline.exe
build_if_missing x64 qrtoffline-medium.exe --target qrtoffline-medium
build_if_missing x64 qrtoffline-large.exe --target qrtoffline-large
# SIZE NAME: the installer, its runtime package and the row label of each size.
sizes=(usual medium large)
installer_of() { if [ "$1" = usual ]; then echo qrtoffline.exe; else echo "qrtoffline-$1.exe"; fi; }
package_of() { if [ "$1" = usual ]; then echo runtime.msi; else echo "runtime-$1.msi"; fi; }
label_of() {
  local bytes files
  bytes=$(stat -c %s "build/x64/packages/$(package_of "$1")")
  files=$(msiinfo export "build/x64/packages/$(package_of "$1")" File | tail -n +4 | wc -l)
  awk -v b="$bytes" -v f="$files" 'BEGIN { if (b < 1048576) printf "%d files, %.0f KiB", f, b / 1024; else printf "%d files, %.0f MiB", f, b / 1048576 }'
}

source "$root/scripts/lib/installer-session.sh"
# A fresh prefix for the next run; the session's clean-up (its Xvfb too) stays the exit trap,
# which use_fresh_prefix would otherwise replace by its own.
bench_prefix() {
  use_fresh_prefix
  trap 'rm -f "${launch_out:-}"; finish_session' EXIT
}
rows=()
# row NAME GOAL MEASURED BASELINE RATIO
row() { rows+=("$(printf '%-34s | %-16s | %-18s | %-18s | %s' "$@")"); }
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "?"; else print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
calc() { awk "BEGIN { printf \"$1\\n\", $2 }"; }
note() { echo "$*" >&2; }

# --- Code size: the executable without its resources section.
packages=(build/x86-release/packages/runtime.msi build/x86-release/packages/autoupdate.msi)
size_of() { tools/code-size "$1" --packages "${packages[@]}" | sed -n "s/^$2 //p"; }
kib() { calc '%.0f KiB' "$1 / 1024"; }
for arch in x86 x64; do
  code=$(size_of "build/$arch-release/qrtoffline.exe" code)
  row "code size $arch (no resources)" "<= 560 KiB" "$(kib "$code")" "560 KiB" "$(calc '%.2f' "$code / (560 * 1024)")"
done
resources=$(size_of build/x86-release/qrtoffline.exe resources)
package_bytes=$(size_of build/x86-release/qrtoffline.exe packages)
row "resources x86 without packages" "-" "$(kib "$((resources - package_bytes))")" "-" "-"
row "embedded packages" "-" "$(kib "$package_bytes")" "-" "-"

# --- Silent install against the same steps by hand, each round in a fresh prefix with its
# Wine server started; the installer's peak memory; its own time outside the package engine,
# read from its log's timestamps.
fresh_started_prefix() { bench_prefix; in_wine cmd /c exit 0 >/dev/null; }
launch_out=$(mktemp)
# timed PROGRAM ARGS...: runs it through qrtlaunch, checks for exit code 0, prints the seconds;
# qrtlaunch's report stays in $launch_out.
timed() {
  local start end
  start=$(date +%s.%N)
  in_wine "$QRT_BUILD_DIR/qrtlaunch.exe" "$@" | tr -d '\r' >"$launch_out"
  end=$(date +%s.%N)
  grep -qx 'exit code: 0' "$launch_out" || { note "run failed: $* ($(cat "$launch_out"))"; return 1; }
  calc '%.3f' "$end - $start"
}
# log_ms TEXT: the time of day in ms of the installer log's first record that begins with TEXT
# (the last one with --last).
log_ms() {
  local pick=head
  [ "$1" = --last ] && { pick=tail; shift; }
  tr -d '\r' <"$(installer_log)" | awk -v text="$1" '
    /^\[/ { split($2, t, /[:.,]/); stamp = ((t[1] * 60 + t[2]) * 60 + t[3]) * 1000 + t[4] }
    /^\t/ { line = $0; sub(/^\t[A-Z]*: /, "", line); if (index(line, text) == 1) print stamp }' | "$pick" -n 1
}
# phases: "START WRITE BEFORE AFTER" in ms: start to the package write, the write and its read-back,
# the write's end to the engine's start, the engine's end to the exit.
phases() {
  local begin extract written execute ended exit
  begin=$(log_ms "Wrapper begin...")
  extract=$(log_ms "Wrapper: Extract MSI ...")
  written=$(log_ms "Wrapper: Extract MSI done.")
  execute=$(log_ms "Wrapper: Execute MSI ...")
  ended=$(log_ms --last "Wrapper: MSI ended with ")
  exit=$(log_ms "Wrapper exit code: ")
  echo "$((extract - begin)) $((written - extract)) $((execute - written)) $((exit - ended))"
}
component=$(winepath_of "$QRT_BUILD_DIR/packages/autoupdate.msi")
msiexec='C:\windows\system32\msiexec.exe'
registration='C:\Program Files (x86)\Common Files\Quor\Quor Update\qaureg.exe'
for size in "${sizes[@]}"; do
  label=$(label_of "$size")
  runtime=$(winepath_of "$QRT_BUILD_DIR/packages/$(package_of "$size")")
  installer=() by_hand=() peaks=() privates=() engine_privates=() starts=() writes=() befores=() afters=()
  for round in $(seq "$rounds"); do
    fresh_started_prefix
    installer+=("$(timed "$QRT_BUILD_DIR/$(installer_of "$size")" /s)")
    peaks+=("$(sed -n 's/^peak working set: //p' "$launch_out")")
    privates+=("$(sed -n 's/^peak private bytes: //p' "$launch_out")")
    read -r a b c d <<<"$(phases)"
    starts+=("$a") writes+=("$b") befores+=("$c") afters+=("$d")
    fresh_started_prefix
    a=$(timed "$msiexec" /i "$runtime" /qn)
    # What the package engine itself takes for this package, in a process of its own.
    engine_privates+=("$(sed -n 's/^peak private bytes: //p' "$launch_out")")
    b=$(timed "$msiexec" /i "$component" ALLUSERS=1 /qn)
    c=$(timed "$registration" -r qrt 1.8.0_51-b16)
    by_hand+=("$(calc '%.3f' "$a + $b + $c")")
    note "install $size round $round: installer ${installer[-1]} s, by hand ${by_hand[-1]} s"
  done
  i=$(printf '%s\n' "${installer[@]}" | median)
  h=$(printf '%s\n' "${by_hand[@]}" | median)
  row "silent install vs by hand, $size" "ratio <= 1.00" "$i s" "$h s ($label)" "$(calc '%.2f' "$i / $h")"
  # The same installer refused at its configuration, before any write: what its image alone
  # takes (Wine copies an image whose sections are not page-aligned in the file into private
  # memory; Windows maps it from the file).
  { in_wine "$QRT_BUILD_DIR/qrtlaunch.exe" "$QRT_BUILD_DIR/$(installer_of "$size")" /s NO_SUCH_KEY=1 || true; } |
    tr -d '\r' >"$launch_out"
  image=$(sed -n 's/^peak private bytes: //p' "$launch_out")
  p=$(printf '%s\n' "${privates[@]}" | median)
  e=$(printf '%s\n' "${engine_privates[@]}" | median)
  row "  peak private bytes vs msiexec" "grows as msiexec" "$(calc '%.1f MiB' "$p / 1048576")" \
    "$(calc '%.1f MiB' "$e / 1048576")" "$(calc '%.2f' "$p / $e")"
  row "    of which the image before any write" "-" "$(calc '%.1f MiB' "$image / 1048576")" "-" "-"
  row "    the run's own beyond its image" "flat with size" "$(calc '%.1f MiB' "($p - $image) / 1048576")" "-" "-"
  row "  peak working set" "-" "$(calc '%.1f MiB' "$(printf '%s\n' "${peaks[@]}" | median) / 1048576")" "-" "-"
  row "  start to package write" "flat with size" "$(printf '%s\n' "${starts[@]}" | median) ms" "-" "-"
  row "  package write and read-back" "grows with size" "$(printf '%s\n' "${writes[@]}" | median) ms" "-" "-"
  row "  write's end to engine start" "flat with size" "$(printf '%s\n' "${befores[@]}" | median) ms" "-" "-"
  row "  engine's end to exit" "flat with size" "$(printf '%s\n' "${afters[@]}" | median) ms" "-" "-"
done

# --- Extraction as the run does it (8 KiB writes, then the hold's read-back) at each size,
# against the same bytes written natively in 8 KiB blocks and compared once with their source,
# and against cp. The package is the resource 103 of a resource-only library made here.
fresh_started_prefix
work="$PREFIX/drive_c/bench"
folder_windows='C:\users\'"$(id -un)"'\AppData\LocalLow\Kiv\Quor\bench'
folder="$(user_data_folder)/Kiv/Quor/bench"
mkdir -p "$work" "$folder"
# native_ms COMMAND...: the median of ROUNDS runs of a host command, in ms; the copy goes each time.
native_ms() {
  local times=() start end
  for round in $(seq "$rounds"); do
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    rm -f "$folder/package.msi"
    times+=("$(calc '%.1f' "($end - $start) * 1000")")
  done
  printf '%s\n' "${times[@]}" | median
}
block_copy() {
  dd if="$work/standin.msi" of="$folder/package.msi" bs=8192 status=none
  cmp -s "$work/standin.msi" "$folder/package.msi"
}
for size in "${sizes[@]}"; do
  cp "$QRT_BUILD_DIR/packages/$(package_of "$size")" "$work/standin.msi"
  mib=$(calc '%.4f' "$(stat -c %s "$work/standin.msi") / 1048576")
  printf '103 QUOR_INSTALLER "%s"\n' "$work/standin.msi" >"$work/package.rc"
  x86_64-w64-mingw32-windres -O coff "$work/package.rc" "$work/package.res"
  # A library of resources only: no code, hence no entry point (the linker's warning says so).
  x86_64-w64-mingw32-gcc -shared -nostdlib "$work/package.res" -o "$work/package.dll" 2>/dev/null
  rm -f "$work/package.res"
  extract=$(in_wine "$QRT_BUILD_DIR/extract_bench.exe" 'C:\bench\package.dll' "$folder_windows" "$rounds" |
            tr -d '\r' | sed -n 's/^extract ms: //p' | median)
  writes_only=$(in_wine "$QRT_BUILD_DIR/extract_bench.exe" 'C:\bench\package.dll' "$folder_windows" "$rounds" --no-hold |
                tr -d '\r' | sed -n 's/^extract ms: //p' | median)
  copy=$(native_ms cp "$work/standin.msi" "$folder/package.msi")
  blocks=$(native_ms block_copy)
  rate() { calc '%.0f MiB/s' "$mib * 1000 / $1"; }
  row "extraction $size vs 8 KiB + read" "throughput >= 0.8" "$(rate "$extract")" "$(rate "$blocks")" \
    "$(calc '%.2f' "$blocks / $extract")"
  row "  vs cp" "-" "$(rate "$extract")" "$(rate "$copy")" "$(calc '%.2f' "$copy / $extract")"
  row "  profile: the writes without hold" "-" "$(rate "$writes_only")" "$(rate "$copy")" \
    "$(calc '%.2f' "$copy / $writes_only")"
done

# --- Start-up to the welcome page against the smallest dialog program of ours.
for size in "${sizes[@]}"; do
  welcome=() minimal=()
  for round in $(seq "$rounds"); do
    bench_prefix
    INSTALLER_EXE="$QRT_BUILD_DIR/$(installer_of "$size")" start_installer
    welcome+=("$(ui startup "Quor Setup - Welcome" 60000 | sed -n 's/^startup ms: //p')")
    ui press "Quor Setup - Welcome" Cancel >/dev/null
    ui press "Quor Setup" Yes >/dev/null
    wait_installer
    ( timeout 120 "$wine_run" --prefix "$PREFIX" "$QRT_BUILD_DIR/minimal_dialog.exe" >/dev/null 2>&1 ) &
    dialog_pid=$!
    minimal+=("$(ui startup "Minimal Dialog" 60000 | sed -n 's/^startup ms: //p')")
    ui close "Minimal Dialog" >/dev/null
    wait "$dialog_pid" || true
    note "start-up $size round $round: welcome page ${welcome[-1]} ms, minimal dialog ${minimal[-1]} ms"
  done
  w=$(printf '%s\n' "${welcome[@]}" | median)
  m=$(printf '%s\n' "${minimal[@]}" | median)
  goal="-"
  [ "$size" = usual ] && goal="ratio <= 1.5"
  row "start-up to welcome page, $size" "$goal" "$w ms" "$m ms" "$(calc '%.2f' "$w / $m")"
done

# --- Idle cost: CPU time of the installer over 10 s while the progress page shows and no
# operation is posted (the page of TEST_PROGRESS_DIALOG).
# installer_ticks: user and system clock ticks of this prefix's installer process.
installer_ticks() {
  local pid
  for pid in $(pgrep -f 'qrtoffline\.exe' || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$PREFIX"; then
      awk '{ print $14 + $15 }' "/proc/$pid/stat"
      return
    fi
  done
  echo "installer process not found" >&2
  return 1
}
idle=()
ticks_per_second=$(getconf CLK_TCK)
for round in $(seq "$rounds"); do
  bench_prefix
  start_installer TEST_PROGRESS_DIALOG=1
  ui wait "Quor Setup - Progress" 60000 >/dev/null
  sleep 1
  before=$(installer_ticks)
  sleep 10
  after=$(installer_ticks)
  ui escape "Quor Setup - Progress" >/dev/null
  wait_installer
  idle+=("$(calc '%.2f' "($after - $before) * 100 / $ticks_per_second / 10")")
  note "idle round $round: ${idle[-1]} % of a core"
done
cpu=$(printf '%s\n' "${idle[@]}" | median)
row "idle CPU, progress page, 10 s" "<= 1 % of a core" "$cpu %" "1 %" "$(calc '%.2f' "$cpu / 1")"

rm -f "$launch_out"
printf '%-34s | %-16s | %-18s | %-18s | %s\n' "row" "goal" "measured" "baseline" "ratio"
printf '%s\n' "${rows[@]}"
