#!/usr/bin/env bash
# Runs every example of the administrator's guide (docs/deploying.md) as it is written, so the
# guide cannot drift from the installer. Each fenced block of the guide must carry a comment
# line before it:
#   <!-- example: file PATH -->             the block is a file an administrator prepares at PATH
#   <!-- example: exit N[; file PATH][; log LINE]... -->
#       the block's lines are commands; the installer's line must end with N, each PATH must
#       exist afterwards, and each LINE must be a whole record of the installer's log
#   <!-- example: recipe TOOL PART -->       a management tool's recipe, checked against the
#       32-bit installer by deployment_recipes_x86.sh
# Every command block runs in a fresh prefix holding all the guide's files. "qrtoffline.exe"
# stands for this build's installer. The x64 build reads the 64-bit registry view, so there
# "/reg:32" of a reg command becomes "/reg:64"; with QRT_INSTALLER_BITS=32 (the 32-bit build, whose
# emulated runs are slow) only the examples that name a registry view run, as written. PATH may
# begin with %TEMP%.
source "$(dirname "$0")/lib.sh"
guide="$QRT_SOURCE_DIR/docs/deploying.md"
installer_bits=${QRT_INSTALLER_BITS:-64}

# The guide's examples as records separated by blank lines: "file PATH", "expect ANNOTATION",
# "line ARG<US>ARG..." (the arguments split by the Windows command-line rules), "text LINE".
examples=$(/usr/bin/python3 - "$guide" <<'EOF'
import re, sys

def split_windows(line):
    # Blanks separate arguments except inside double quotes; the quotes themselves go.
    args, current, quoted, started = [], [], False, False
    for c in line:
        if c == '"':
            quoted, started = not quoted, True
        elif c in ' \t' and not quoted:
            if started:
                args.append(''.join(current))
            current, started = [], False
        else:
            current.append(c)
            started = True
    if started:
        args.append(''.join(current))
    return args

lines = open(sys.argv[1], encoding='utf-8').read().split('\n')
annotation, i, out = None, 0, []
while i < len(lines):
    line = lines[i]
    m = re.match(r'<!-- example: (.*) -->$', line)
    if m:
        annotation = m.group(1)
    elif line.startswith('```'):
        body = []
        i += 1
        while i < len(lines) and not lines[i].startswith('```'):
            body.append(lines[i])
            i += 1
        if annotation is None:
            print(f'unchecked example before line {i + 1} of the guide', file=sys.stderr)
            sys.exit(1)
        if annotation.startswith('recipe '):
            pass  # a management tool's recipe: deployment_recipes_x86.sh checks it
        elif annotation.startswith('file '):
            out.append('file ' + annotation[5:] + '\n' + '\n'.join('text ' + b for b in body))
        else:
            out.append('expect ' + annotation + '\n' +
                       '\n'.join('line ' + '\x1f'.join(split_windows(b)) for b in body if b.strip()))
        annotation = None
    elif line.strip():
        annotation = None
    i += 1
print('\n\n'.join(out))
EOF
) || { echo "FAILED: the guide's examples cannot be read"; exit 1; }

# host_path WINDOWS_PATH: where a C:, %TEMP% or share (\\SERVER\SHARE\...) path of the prefix is
# on this machine. A share is a folder of the prefix that its dosdevices/unc/SERVER/SHARE links to
# (made here when missing), as Wine finds shares.
host_path() {
  local path=${1//\\//} server share
  case $path in
    %TEMP%/*) echo "$(temp_folder)/${path#%TEMP%/}" ;;
    [Cc]:/*) echo "$PREFIX/drive_c/${path#?:/}" ;;
    //*/*/*)
      server=${path#//}; server=${server%%/*}
      share=${path#//"$server"/}; share=${share%%/*}
      mkdir -p "$PREFIX/shares/$server/$share" "$PREFIX/dosdevices/unc/$server"
      [ -e "$PREFIX/dosdevices/unc/$server/$share" ] || ln -s "$PREFIX/shares/$server/$share" "$PREFIX/dosdevices/unc/$server/$share"
      echo "$PREFIX/shares/$server/$share/${path#//"$server"/"$share"/}" ;;
    *) echo "no host path for $1" >&2; return 1 ;;
  esac
}

# write_guide_files: every file example of the guide, into the current prefix (CRLF lines, as
# an editor on Windows writes them).
write_guide_files() {
  local record path target
  while IFS= read -r -d $'\x1e' record; do
    [[ $record == file\ * ]] || continue
    path=$(head -n 1 <<<"$record" | sed 's/^file //')
    target=$(host_path "$path")
    mkdir -p "$(dirname "$target")"
    tail -n +2 <<<"$record" | sed 's/^text //; s/$/\r/' >"$target"
  done < <(awk 'BEGIN { RS = ""; ORS = "\x1e" } { print }' <<<"$examples")
}

# run_block RECORD: one command example in a fresh prefix, checked against its annotation.
run_block() {
  local record=$1 annotation expected line args=() checks=() check_item installer_ran=0
  annotation=$(head -n 1 <<<"$record" | sed 's/^expect //')
  expected=$(sed -n 's/^exit \(-\?[0-9]*\).*/\1/p' <<<"$annotation")
  IFS=';' read -ra checks <<<"$annotation"
  use_fresh_prefix
  write_guide_files
  while IFS= read -r line; do
    IFS=$'\x1f' read -ra args <<<"${line#line }"
    case ${args[0]} in
      qrtoffline.exe)
        run_installer "${args[@]:1}"
        installer_ran=1
        check "the guide's run of ${args[*]} ends with $expected" test "$EXIT_CODE" = "$expected" ;;
      reg)
        [ "$installer_bits" = 32 ] || args=("${args[@]//\/reg:32//reg:64}")
        check "the guide's command ${args[*]} succeeds" in_wine reg "${args[@]:1}" ;;
      *)
        check "the guide's command ${args[0]} is one the scenario knows" false ;;
    esac
  done < <(tail -n +2 <<<"$record")
  check "the example runs the installer" test "$installer_ran" = 1
  for check_item in "${checks[@]:1}"; do
    check_item=${check_item# }
    case $check_item in
      file\ *) check "the guide's example leaves ${check_item#file }" test -e "$(host_path "${check_item#file }")" ;;
      log\ *) check "the guide's example logs '${check_item#log }'" grep -qxF -- "${check_item#log }" <(log_records) ;;
      *) check "the annotation '$check_item' is one the scenario knows" false ;;
    esac
  done
}

blocks=0
while IFS= read -r -d $'\x1e' record; do
  [[ $record == expect\ * ]] || continue
  [ "$installer_bits" = 64 ] || grep -qF '/reg:' <<<"$record" || continue
  run_block "$record"
  blocks=$((blocks + 1))
done < <(awk 'BEGIN { RS = ""; ORS = "\x1e" } { print }' <<<"$examples")
check "the guide has command examples" test "$blocks" -gt 0
if [ "$installer_bits" = 32 ]; then finish; exit 0; fi

# The configuration file example really configures: its keys reach the runtime configuration
# file and the silent run it asks for shows no window (it ended above without one).
use_fresh_prefix
write_guide_files
run_installer 'INSTALLCFG=C:\deploy\quor.cfg'
runtime_file="$PREFIX/drive_c/ProgramData/Ostrane/Quor/quor.settings.cfg"
check "the example file's exported keys are kept for later runs" \
  grep -qx 'WEB_ANALYTICS=Disable' <(tr -d '\r' <"$runtime_file")
check "the example file's install directory reaches the package" \
  grep -qF 'INSTALLDIR="C:\Program Files\Quor"' <(log_records)

finish
