#!/usr/bin/env bash
# The installer logs its start, its command line and its exit code.
source "$(dirname "$0")/lib.sh"
use_fresh_prefix

run_installer /s "INSTALLDIR=C:\Program Files\Q"
check "exit code is 0" test "$EXIT_CODE" = 0
log=$(installer_log)
check "log file exists in the temporary folder" test -f "$log"
lines=$(grep -P '^\t' "$log" | tr -d '\r')
check "begin record" grep -qxP '\tINFO: Wrapper begin\.\.\.' <<<"$lines"
check "command line record" grep -qxP '\tINFO: Running offline QRT wrapper with command line=</s "INSTALLDIR=C:\\Program Files\\Q">' <<<"$lines"
check "exit code record" grep -qxP '\tINFO: Wrapper exit code: 0' <<<"$lines"
check "records name the program and one process" \
  test "$(grep -oP '^\[[^,]+, qrtoffline\.exe \(PID: \K\d+' "$log" | sort -u | wc -l)" = 1
finish
