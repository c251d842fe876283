#!/usr/bin/env bash
# The removal of out-of-date runtimes by the 32-bit installer on a machine with a runtime of each
# architecture: a 32-bit 1.7.0_40 and a 64-bit 1.7.0_45, each registered (runtime key and
# uninstall key) in its own registry view. Both are offered; the user keeps 1.7.0_40 and removes
# 1.7.0_45: its keys leave the 64-bit view, the 32-bit one's stay in the 32-bit view. The removal's
# dialogs are answered from a script by the installer's test build, as in removal.sh.
source "$(dirname "$0")/lib.sh"
runtimes='HKLM\SOFTWARE\QuorSoft\Quor Runtime Environment'
uninstall='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
code_40_x86='{9D4E2A6B-C3F1-4B7D-A5E8-1C83217040F0}'
code_45_x64='{9D4E2A6B-C3F1-4B7D-A5E8-1C86417045F0}'
welcome="Quor Setup - Welcome"
complete_page="Quor Setup - Complete"
page_wait=600000
work=$(mktemp -d "${TMPDIR:-/tmp}/qrt-removal.XXXXXX")
server_pid=""
cleanup_removal() {
  [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; }
  drop_prefix
  rm -rf "$work"
}
trap cleanup_removal EXIT

# The latest-version document is read from the build's web address, a fixed port: held for the
# whole scenario.
exec 9>/tmp/qrt-port47613.lock
flock 9
mkdir -p "$work/serve"
cat >"$work/serve/quorLatestVersion.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<qrtVersions>
  <family id="1.7.0">
    <latestVersion>1.7.0_80</latestVersion>
    <baselineVersion>1.7.0_80</baselineVersion>
    <ranges><range><minVersion>1.7.0_30</minVersion><maxVersion>1.7.0_79</maxVersion></range></ranges>
  </family>
</qrtVersions>
XML
/usr/bin/python3 "$QRT_SOURCE_DIR/tests/net/serve.py" --port 47613 --port-file "$work/port" --root "$work/serve" \
  --record "$work/record.jsonl" \
  --tls /usr/local/share/qrt-test-ca/localhost.crt /usr/local/share/qrt-test-ca/localhost.key </dev/null &
server_pid=$!
for _ in $(seq 100); do [ -f "$work/port" ] && break; sleep 0.05; done
# The versions page's boxes are the ones to remove: 1.7.0_45 only.
printf 'prompt 4\nversions 2 01\nfinish 4\n' >"$work/answers.txt"

use_fresh_prefix
trap cleanup_removal EXIT
msiexec_install "$QRT_BUILD_DIR/packages/runtime-1.7.0_40-x86.msi"
msiexec_install "$QRT_BUILD_DIR/packages/runtime-1.7.0_45-x64.msi"
check "before: the 32-bit runtime's uninstall key is in the 32-bit view" test -n "$(reg_query 32 "$uninstall\\$code_40_x86")"
check "before: the 64-bit runtime's uninstall key is in the 64-bit view" test -n "$(reg_query 64 "$uninstall\\$code_45_x64")"

QRT_REMOVAL_ANSWERS=$(winepath_of "$work/answers.txt") INSTALLER_EXE=$QRT_BUILD_DIR/qrtoffline-scripted-removal.exe \
  start_installer
ui press "$welcome" "Install >" "$page_wait" >/dev/null
ui press "$complete_page" Close "$page_wait" >/dev/null
wait_installer
records=$(log_records)
check "the install ends with 0" test "$EXIT_CODE" = 0
check "both runtimes are offered, the 64-bit one removed" in_order "$records" \
  "Out-of-date Quor versions detected: 2" \
  "Scripted removal page: prompt" \
  "Scripted removal page: versions 1.7.0_40=1 1.7.0_45=1 " \
  "Scripted removal page: status Quor 7 Update 45 (64-bit) 1/1" \
  "1.7.0_45 64bit successfully uninstalled" \
  "Out-of-date Quor remaining: 1.7.0_40" \
  "Out-of-date Quor removed: 1.7.0_45"
check "the removed runtime's key is gone from the 64-bit view" test -z "$(reg_query 64 "$runtimes\\1.7.0_45")"
check "the removed runtime's uninstall key is gone from the 64-bit view" \
  test -z "$(reg_query 64 "$uninstall\\$code_45_x64")"
check "the kept runtime's key stays in the 32-bit view" test -n "$(reg_query 32 "$runtimes\\1.7.0_40")"
check "the kept runtime's uninstall key stays in the 32-bit view" test -n "$(reg_query 32 "$uninstall\\$code_40_x86")"
check "the new runtime is installed in the 32-bit view" test -n "$(reg_query 32 "$runtimes\\1.8.0_51")"
kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""
finish
