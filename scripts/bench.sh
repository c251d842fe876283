#!/usr/bin/env bash
# The benchmark table: each goal beside the measured value, its baseline and their ratio. A
# benchmark, not a test: nothing fails on a slow figure.
#   scripts/bench.sh [--pairs N] [--sizes usual,medium,large]
# Every timing ratio is taken in pairs: the installer's run and its baseline's, back to back,
# the installer first in odd pairs and the baseline first in even ones, so that a change of the
# machine's load strikes both sides of a pair alike. The ratio shown is the median of the pairs'
# ratios, with the lowest and the highest beside it; the measured and baseline columns are each
# side's median. N pairs (7 by default). Beside the wall time of the install and of the start-up,
# the CPU time of the processes each side starts (tools/cpu-time; the program's own up to its
# window), which the load moves less.
# Code sizes come from the release presets (x86-release, x64-release); the runs use the x64
# preset (the same code generation with the tests' addresses) under Wine, each in a fresh copy
# of the tests' prefix with its server started, under Xvfb when there is no display. The install,
# extraction and start-up rows run at each of the sizes asked for (all three by default): the
# usual stand-in runtime, and the installers of real size (qrtoffline-medium: 1,000 files in
# 16 MiB; qrtoffline-large: 3,000 files in 64 MiB). Missing builds are built first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

usage() { echo "usage: scripts/bench.sh [--pairs N] [--sizes usual,medium,large]" >&2; exit 2; }
pairs=7
sizes=(usual medium large)
while [ $# -gt 0 ]; do
  case "$1" in
    --pairs) [ $# -ge 2 ] || usage; pairs=$2; shift 2;;
    --sizes) [ $# -ge 2 ] || usage; IFS=, read -r -a sizes <<<"$2"; shift 2;;
    *) usage;;
  esac
done
[[ "$pairs" =~ ^[1-9][0-9]*$ ]] || { echo "--pairs takes a number of pairs, not '$pairs'" >&2; exit 2; }
[ ${#sizes[@]} -gt 0 ] || usage
for size in "${sizes[@]}"; do
  case "$size" in
    usual|medium|large) ;;
    *) echo "unknown size '$size': the sizes are usual, medium and large" >&2; exit 2;;
  esac
done

# SIZE: the installer, its runtime package and the row label of each size.
installer_of() { if [ "$1" = usual ]; then echo qrtoffline.exe; else echo "qrtoffline-$1.exe"; fi; }
package_of() { if [ "$1" = usual ]; then echo runtime.msi; else echo "runtime-$1.msi"; fi; }
label_of() {
  local bytes files
  bytes=$(stat -c %s "build/x64/packages/$(package_of "$1")")
  files=$(msiinfo export "build/x64/packages/$(package_of "$1")" File | tail -n +4 | wc -l)
  awk -v b="$bytes" -v f="$files" 'BEGIN { if (b < 1048576) printf "%d files, %.0f KiB", f, b / 1024; else printf "%d files, %.0f MiB", f, b / 1048576 }'
}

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
for size in "${sizes[@]}"; do
  [ "$size" = usual ] || build_if_missing x64 "$(installer_of "$size")" --target "qrtoffline-$size"
done

source "$root/scripts/lib/installer-session.sh"
# A fresh prefix for the next run; the session's clean-up (its Xvfb too) stays the exit trap,
# which use_fresh_prefix would otherwise replace by its own.
bench_prefix() {
  use_fresh_prefix
  trap 'rm -f "${launch_out:-}" "${watch_out:-}"; finish_session' EXIT
}
# A fresh prefix with its Wine server and services already running, so that a side's time is
# its own program's and not the prefix's start.
fresh_started_prefix() { bench_prefix; in_wine cmd /c exit 0 >/dev/null; }
rows=()
# row NAME GOAL MEASURED BASELINE RATIO
row() { rows+=("$(printf '%-34s | %-16s | %-18s | %-26s | %s' "$@")"); }
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "?"; else print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
calc() { awk "BEGIN { printf \"$1\\n\", $2 }"; }
note() { echo "$*" >&2; }
# spread RATIO...: the median of the pairs' ratios with the lowest and the highest.
spread() {
  printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2
    # Two decimals, three below 0.1, so that a small ratio keeps its difference from another.
    printf (m < 0.1 ? "%.3f (%.3f-%.3f)\n" : "%.2f (%.2f-%.2f)\n"), m, v[1], v[NR] }'
}
# in_pair_order PAIR FIRST SECOND: runs the two commands, FIRST first in odd pairs.
in_pair_order() {
  if (( $1 % 2 )); then "$2"; "$3"; else "$3"; "$2"; fi
}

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

# --- Silent install against the same steps by hand, each side in a fresh prefix with its Wine
# server started; the installer's peak memory; its own time outside the package engine, read
# from its log's timestamps.
launch_out=$(mktemp)
# timed PROGRAM ARGS...: runs it through qrtlaunch under tools/cpu-time and checks for exit
# code 0; the report (qrtlaunch's lines, "wall ms", "cpu ms") stays in $launch_out.
timed() {
  "$root/tools/cpu-time" --prefix "$PREFIX" "$wine_run" --prefix "$PREFIX" "$QRT_BUILD_DIR/qrtlaunch.exe" "$@" |
    tr -d '\r' >"$launch_out" || true
  grep -qx 'exit code: 0' "$launch_out" || { note "run failed: $* ($(cat "$launch_out"))"; return 1; }
}
# reported NAME: a figure of the last timed run's report.
reported() { sed -n "s/^$1: //p" "$launch_out"; }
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
# The two sides of an install pair; each sets the last_* figures of its run.
silent_install() {
  fresh_started_prefix
  timed "$QRT_BUILD_DIR/$(installer_of "$size")" /s
  last_installer_ms=$(reported 'wall ms') last_installer_cpu=$(reported 'cpu ms')
  peaks+=("$(reported 'peak working set')")
  privates+=("$(reported 'peak private bytes')")
  read -r a b c d <<<"$(phases)"
  starts+=("$a") writes+=("$b") befores+=("$c") afters+=("$d")
}
install_by_hand() {
  local wall=0 cpu=0
  fresh_started_prefix
  timed "$msiexec" /i "$runtime" /qn
  # What the package engine itself takes for this package, in a process of its own.
  engine_privates+=("$(reported 'peak private bytes')")
  wall=$((wall + $(reported 'wall ms'))) cpu=$((cpu + $(reported 'cpu ms')))
  timed "$msiexec" /i "$component" ALLUSERS=1 /qn
  wall=$((wall + $(reported 'wall ms'))) cpu=$((cpu + $(reported 'cpu ms')))
  timed "$registration" -r qrt 1.8.0_51-b16
  last_by_hand_ms=$((wall + $(reported 'wall ms'))) last_by_hand_cpu=$((cpu + $(reported 'cpu ms')))
}
seconds() { calc '%.3f s' "$1 / 1000"; }
for size in "${sizes[@]}"; do
  label=$(label_of "$size")
  runtime=$(winepath_of "$QRT_BUILD_DIR/packages/$(package_of "$size")")
  installer=() by_hand=() installer_cpu=() by_hand_cpu=() wall_ratios=() cpu_ratios=()
  peaks=() privates=() engine_privates=() starts=() writes=() befores=() afters=()
  for pair in $(seq "$pairs"); do
    in_pair_order "$pair" silent_install install_by_hand
    installer+=("$last_installer_ms") by_hand+=("$last_by_hand_ms")
    installer_cpu+=("$last_installer_cpu") by_hand_cpu+=("$last_by_hand_cpu")
    wall_ratios+=("$(calc '%.4f' "$last_installer_ms / $last_by_hand_ms")")
    cpu_ratios+=("$(calc '%.4f' "$last_installer_cpu / $last_by_hand_cpu")")
    note "install $size pair $pair: installer $last_installer_ms ms (CPU $last_installer_cpu ms)," \
         "by hand $last_by_hand_ms ms (CPU $last_by_hand_cpu ms)"
  done
  row "silent install vs by hand, $size" "ratio <= 1.00" "$(seconds "$(printf '%s\n' "${installer[@]}" | median)")" \
    "$(seconds "$(printf '%s\n' "${by_hand[@]}" | median)") ($label)" "$(spread "${wall_ratios[@]}")"
  row "  CPU time vs by hand" "-" "$(seconds "$(printf '%s\n' "${installer_cpu[@]}" | median)")" \
    "$(seconds "$(printf '%s\n' "${by_hand_cpu[@]}" | median)")" "$(spread "${cpu_ratios[@]}")"
  # The same installer refused at its configuration, before any write: what its image alone
  # takes (Wine copies an image whose sections are not page-aligned in the file into private
  # memory; Windows maps it from the file).
  { in_wine "$QRT_BUILD_DIR/qrtlaunch.exe" "$QRT_BUILD_DIR/$(installer_of "$size")" /s NO_SUCH_KEY=1 || true; } |
    tr -d '\r' >"$launch_out"
  image=$(reported 'peak private bytes')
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

# --- Extraction as the run does it (8 KiB writes, then the hold's read-back), against the same
# bytes written natively in 8 KiB blocks and compared once with their source, and against the
# kernel's copy (as cp), each side in one process. The package is the resource 103 of a
# resource-only library made here. Each pair measures both sides, in turn forwards and backwards.
fresh_started_prefix
work="$PREFIX/drive_c/bench"
folder_windows='C:\users\'"$(id -un)"'\AppData\LocalLow\Kiv\Quor\bench'
folder="$(user_data_folder)/Kiv/Quor/bench"
mkdir -p "$work" "$folder"
# native_ms [--copy]: the native baseline (tools/write-blocks: 8 KiB writes and one comparison,
# or with --copy the kernel's copy), REPS times in one process, in ms: the median rep's time
# times REPS (a rep the scheduler held up stays out).
native_ms() {
  local median_ms
  median_ms=$("$root/tools/write-blocks" "$work/standin.msi" "$folder/package.msi" "$reps" "$@" |
              sed -n 's/^ms: //p' | median)
  calc '%.1f' "$median_ms * $reps"
}
# bench_extract [--no-hold]: REPS extractions by extract_bench in one process, in ms, as the
# median extraction's time times REPS.
bench_extract() {
  local median_ms
  median_ms=$(in_wine "$QRT_BUILD_DIR/extract_bench.exe" 'C:\bench\package.dll' "$folder_windows" "$reps" "$@" |
              tr -d '\r' | sed -n 's/^extract ms: //p' | median)
  calc '%.1f' "$median_ms * $reps"
}
extraction_side() { last_extract=$(bench_extract); last_writes_only=$(bench_extract --no-hold); }
native_side() { last_blocks=$(native_ms); last_copy=$(native_ms --copy); }
for size in "${sizes[@]}"; do
  cp "$QRT_BUILD_DIR/packages/$(package_of "$size")" "$work/standin.msi"
  bytes=$(stat -c %s "$work/standin.msi")
  # A small package is written as often as it takes to write 16 MiB, so that a side's time is
  # its writes and not the clock's or a process start's grain.
  reps=$(( (16 * 1048576 + bytes - 1) / bytes ))
  mib=$(calc '%.4f' "$reps * $bytes / 1048576")
  printf '103 QUOR_INSTALLER "%s"\n' "$work/standin.msi" >"$work/package.rc"
  x86_64-w64-mingw32-windres -O coff "$work/package.rc" "$work/package.res"
  # A library of resources only: no code, hence no entry point (the linker's warning says so).
  x86_64-w64-mingw32-gcc -shared -nostdlib "$work/package.res" -o "$work/package.dll" 2>/dev/null
  rm -f "$work/package.res"
  extracts=() writes_only=() copies=() blocks=() block_ratios=() copy_ratios=() writes_ratios=()
  for pair in $(seq "$pairs"); do
    in_pair_order "$pair" extraction_side native_side
    extracts+=("$last_extract") writes_only+=("$last_writes_only") copies+=("$last_copy") blocks+=("$last_blocks")
    block_ratios+=("$(calc '%.4f' "$last_blocks / $last_extract")")
    copy_ratios+=("$(calc '%.4f' "$last_copy / $last_extract")")
    writes_ratios+=("$(calc '%.4f' "$last_copy / $last_writes_only")")
    note "extraction $size pair $pair: $last_extract ms (writes only $last_writes_only ms)," \
         "8 KiB + read $last_blocks ms, copy $last_copy ms"
  done
  rate() { calc '%.0f MiB/s' "$mib * 1000 / $(printf '%s\n' "$@" | median)"; }
  row "extraction $size vs 8 KiB + read" "throughput >= 0.8" "$(rate "${extracts[@]}")" "$(rate "${blocks[@]}")" \
    "$(spread "${block_ratios[@]}")"
  row "  vs kernel copy (as cp)" "-" "$(rate "${extracts[@]}")" "$(rate "${copies[@]}")" "$(spread "${copy_ratios[@]}")"
  row "  profile: the writes without hold" "-" "$(rate "${writes_only[@]}")" "$(rate "${copies[@]}")" \
    "$(spread "${writes_ratios[@]}")"
done

# --- Start-up to the welcome page against the smallest dialog program of ours, each side in a
# fresh prefix with its server and its desktop started (the UI driver's first look starts the
# desktop), and the driver watching before the program starts: the figure is the program's own
# start, not Wine's or the driver's.
desktop_prefix() { fresh_started_prefix; ui gone "Minimal Dialog" 0 >/dev/null; }
# watch_for CAPTION: starts the UI driver's watch for the window and returns once it polls;
# startup_seen then sets seen_ms to the driver's figure, the ms from the process's start to the
# window.
watch_for() {
  watch_out=$(mktemp)
  ( in_wine "$QRT_BUILD_DIR/uidriver.exe" startup "$1" 60000 >"$watch_out" ) &
  watch_pid=$!
  until grep -q '^watching: ' "$watch_out"; do
    kill -0 "$watch_pid" 2>/dev/null || break
    sleep 0.01
  done
}
startup_seen() {
  wait "$watch_pid" || true
  seen_ms=$(tr -d '\r' <"$watch_out" | sed -n 's/^startup ms: //p')
  rm -f "$watch_out"
  [ -n "$seen_ms" ] || { note "the UI driver saw no window"; return 1; }
}
# cpu_ms_of PROGRAM: the CPU time in ms of this prefix's process of PROGRAM (the regular
# expression of its file name; the command line must begin with it, so that the launcher whose
# arguments name the program is not taken for it), from the scheduler's own count of each of its threads (in ns, where the user and
# system ticks of /proc/PID/stat have a grain of 10 ms).
cpu_ms_of() {
  local pid
  for pid in $(pgrep -f "^[^ ]*$1" || true); do
    if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$PREFIX"; then
      cat "/proc/$pid"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%.1f\n", ns / 1e6 }'
      return
    fi
  done
  note "no process $1 in the prefix"
  return 1
}
welcome_page() {
  desktop_prefix
  watch_for "Quor Setup - Welcome"
  INSTALLER_EXE="$QRT_BUILD_DIR/$(installer_of "$size")" start_installer
  startup_seen
  last_welcome=$seen_ms last_welcome_cpu=$(cpu_ms_of 'qrtoffline[-a-z]*\.exe')
  ui press "Quor Setup - Welcome" Cancel >/dev/null
  ui press "Quor Setup" Yes >/dev/null
  wait_installer
}
minimal_dialog() {
  local dialog_pid
  desktop_prefix
  watch_for "Minimal Dialog"
  ( timeout 120 "$wine_run" --prefix "$PREFIX" "$QRT_BUILD_DIR/minimal_dialog.exe" >/dev/null 2>&1 ) &
  dialog_pid=$!
  startup_seen
  last_minimal=$seen_ms last_minimal_cpu=$(cpu_ms_of 'minimal_dialog\.exe')
  ui close "Minimal Dialog" >/dev/null
  wait "$dialog_pid" || true
}
for size in "${sizes[@]}"; do
  welcome=() minimal=() startup_ratios=() welcome_cpu=() minimal_cpu=() startup_cpu_ratios=()
  for pair in $(seq "$pairs"); do
    in_pair_order "$pair" welcome_page minimal_dialog
    welcome+=("$last_welcome") minimal+=("$last_minimal")
    welcome_cpu+=("$last_welcome_cpu") minimal_cpu+=("$last_minimal_cpu")
    startup_ratios+=("$(calc '%.4f' "$last_welcome / $last_minimal")")
    startup_cpu_ratios+=("$(calc '%.4f' "$last_welcome_cpu / $last_minimal_cpu")")
    note "start-up $size pair $pair: welcome page $last_welcome ms (CPU $last_welcome_cpu ms)," \
         "minimal dialog $last_minimal ms (CPU $last_minimal_cpu ms)"
  done
  goal="-"
  [ "$size" = usual ] && goal="ratio <= 1.5"
  row "start-up to welcome page, $size" "$goal" "$(printf '%s\n' "${welcome[@]}" | median) ms" \
    "$(printf '%s\n' "${minimal[@]}" | median) ms" "$(spread "${startup_ratios[@]}")"
  row "  CPU time of the program to it" "-" "$(printf '%s\n' "${welcome_cpu[@]}" | median) ms" \
    "$(printf '%s\n' "${minimal_cpu[@]}" | median) ms" "$(spread "${startup_cpu_ratios[@]}")"
done

# --- Idle cost: CPU time of the installer over 10 s while the progress page shows and no
# operation is posted (the page of TEST_PROGRESS_DIALOG), in as many rounds as there are pairs.
idle=()
for round in $(seq "$pairs"); do
  bench_prefix
  start_installer TEST_PROGRESS_DIALOG=1
  ui wait "Quor Setup - Progress" 60000 >/dev/null
  sleep 1
  before=$(cpu_ms_of 'qrtoffline\.exe')
  sleep 10
  after=$(cpu_ms_of 'qrtoffline\.exe')
  ui escape "Quor Setup - Progress" >/dev/null
  wait_installer
  idle+=("$(calc '%.2f' "($after - $before) / 100")")
  note "idle round $round: ${idle[-1]} % of a core"
done
cpu=$(printf '%s\n' "${idle[@]}" | median)
row "idle CPU, progress page, 10 s" "<= 1 % of a core" "$cpu %" "1 %" "$(calc '%.2f' "$cpu / 1")"

rm -f "$launch_out"
echo "$pairs pairs; sizes: ${sizes[*]}"
printf '%-34s | %-16s | %-18s | %-26s | %s\n' "row" "goal" "measured" "baseline" "ratio (lowest-highest pair)"
printf '%s\n' "${rows[@]}"
