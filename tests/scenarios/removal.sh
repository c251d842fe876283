#!/usr/bin/env bash
# The removal of out-of-date runtimes after an interactive install, through the real installer:
# two older stand-in runtimes installed beforehand, the latest-version document served on the
# build's web address, and the removal's dialogs answered from a script by the installer's test
# build (its browser control has no HTML engine under Wine). Offline, nothing is offered and
# the install still succeeds.
source "$(dirname "$0")/lib.sh"
runtimes='HKLM\SOFTWARE\QuorSoft\Quor Runtime Environment'
welcome="Quor Setup - Welcome"
complete_page="Quor Setup - Complete"
work=$(mktemp -d "${TMPDIR:-/tmp}/qrt-removal.XXXXXX")
server_pid=""
cleanup_removal() {
  [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; }
  drop_prefix
  rm -rf "$work"
}
trap cleanup_removal EXIT

# The build's web address is a fixed port: held for the whole scenario, so that the offline case
# is not answered by someone else's server either.
exec 9>/tmp/qrt-port47613.lock
flock 9

for version in 1.7.0_21 1.7.0_45; do
  "$QRT_SOURCE_DIR/packages/make-standin" runtime --version "$version" --arch x64 --libraries "$QRT_BUILD_DIR/standins" -o "$work/runtime-$version.msi" >/dev/null
done
# 1.7.0 is out of date below 1.7.0_80; removal is recommended from 1.7.0_30 to 1.7.0_79.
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

# report_field NAME: the value of one element of the (first) report the collector received.
report_field() {
  /usr/bin/python3 -c 'import json,re,sys
posts = [json.loads(l) for l in open(sys.argv[1]) if json.loads(l)["method"] == "POST"]
m = re.search("<%s>(.*?)</%s>" % (sys.argv[2], sys.argv[2]), posts[0]["body"]) if posts else None
print(m.group(1) if m else "<absent>")' "$work/record.jsonl" "$1"
}
installed() { test -n "$(reg_query 64 "$runtimes\\$1")"; }
# msiexec's answer to removing a product code: 1605 once the product is no longer installed.
removal_answer() {
  in_wine "$QRT_BUILD_DIR/qrtlaunch.exe" 'C:\windows\system32\msiexec.exe' /x "$1" /qn | tr -d '\r' | sed -n 's/^exit code: //p'
}
# The product codes of the 64-bit stand-ins 1.7.0_21 and 1.7.0_45.
code_21='{9D4E2A6B-C3F1-4B7D-A5E8-1C86417021F0}'
code_45='{9D4E2A6B-C3F1-4B7D-A5E8-1C86417045F0}'
prepare_machine() {
  use_fresh_prefix
  trap cleanup_removal EXIT
  msiexec_install "$work/runtime-1.7.0_21.msi"
  msiexec_install "$work/runtime-1.7.0_45.msi"
}
# install: the interactive install, Install pressed on the welcome page and Close on the complete
# page that follows the removal.
install() {
  start_installer
  ui wait "$welcome" >/dev/null
  ui press "$welcome" "Install >" >/dev/null
  ui press "$complete_page" Close >/dev/null
  wait_installer
}

# Offline (nothing answers on the build's web address), with the shipped installer: nothing is
# offered, nothing removed, and the install succeeds.
prepare_machine
install
records=$(log_records)
check "offline: the install ends with 0" test "$EXIT_CODE" = 0
check "offline: the failed download is logged by the removal" bash -c \
  'grep -A1 -F "(qscrub::runSequence)]" "$1" | grep -q "Exception with message .* caught"' - "$(installer_log)"
check "offline: nothing is found out of date" bash -c '! grep -q "Out-of-date Quor versions detected" <<<"$1"' - "$records"
check "offline: both older runtimes stay" installed 1.7.0_21
check "offline: both older runtimes stay (2)" installed 1.7.0_45
check "offline: the new runtime is installed" installed 1.8.0_51

# Online: the user opens the list, takes the recommended 1.7.0_45 out and chooses 1.7.0_21
# instead, then opens the list of removed versions.
/usr/bin/python3 "$QRT_SOURCE_DIR/tests/net/serve.py" --port 47613 --port-file "$work/port" --root "$work/serve" \
  --record "$work/record.jsonl" \
  --tls /usr/local/share/qrt-test-ca/localhost.crt /usr/local/share/qrt-test-ca/localhost.key </dev/null &
server_pid=$!
eventually test -f "$work/port" || true
printf 'prompt 4\nversions 2 10\nfinish 4\n' >"$work/answers.txt"
# The online options name a collector on the same server, so that the report with the removal's
# summary arrives there too.
cat >"$work/serve/options.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<quor-update>
  <information version="1.0" xml:lang="en">
    <post-status>https://localhost:47613/collect,kivinstallstattest</post-status>
  </information>
</quor-update>
XML
prepare_machine
in_wine reg add 'HKLM\SOFTWARE\QuorSoft' /v InstallerXmlURL /d https://localhost:47613/files/options.xml /f /reg:64 >/dev/null
QRT_REMOVAL_ANSWERS=$(winepath_of "$work/answers.txt") INSTALLER_EXE=$QRT_BUILD_DIR/qrtoffline-scripted-removal.exe install
records=$(log_records)
check "online: the install ends with 0" test "$EXIT_CODE" = 0
check "online: the pages in order" in_order "$records" \
  "Out-of-date Quor versions detected: 2" \
  "Scripted removal page: prompt" \
  "Scripted removal page: versions 1.7.0_21=0 1.7.0_45=1 " \
  "Scripted removal page: progress" \
  "Scripted removal page: status Quor 7 Update 21 (64-bit) 1/1" \
  "1.7.0_21 64bit successfully uninstalled" \
  "Out-of-date Quor uninstall success: 1.7.0_21" \
  "Scripted removal page: finished" \
  "Out-of-date Quor removed: 1.7.0_21" \
  "Out-of-date Quor remaining: 1.7.0_45" \
  "Scripted removal page: complete, removed: 1.7.0_21; remaining: 1.7.0_45"
check "online: the report's summary: 1.7.0_45 kept, 1.7.0_21 removed" test "$(report_field list1)" = \
  "unqrt~-20~1.7.0_45:64;unqrt~0~1.7.0_21:64;uninstaller~ua100~XX"
check "online: the chosen runtime is gone" bash -c '[ -z "$1" ]' - "$(reg_query 64 "$runtimes\\1.7.0_21")"
check "online: the other one stays" installed 1.7.0_45
check "online: the new runtime is installed" installed 1.8.0_51
# msiexec no longer knows the removed product. Asked last: for 1.7.0_45 the question removes it.
check "online: the chosen runtime's product is no longer installed" test "$(removal_answer "$code_21")" = 1605
check "online: the other one's product still is" test "$(removal_answer "$code_45")" = 0

# The next release is out: the 1.8.0 family's baseline lies above the build being installed, and
# the range recommends its removal. The runtime just installed must still never be offered: the
# user's Uninstall removes only the recommended 1.7.0_45.
cat >"$work/serve/quorLatestVersion.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<qrtVersions>
  <family id="1.7.0">
    <latestVersion>1.7.0_80</latestVersion>
    <baselineVersion>1.7.0_80</baselineVersion>
    <ranges><range><minVersion>1.7.0_30</minVersion><maxVersion>1.7.0_79</maxVersion></range></ranges>
  </family>
  <family id="1.8.0">
    <latestVersion>1.8.0_60</latestVersion>
    <baselineVersion>1.8.0_60</baselineVersion>
    <ranges><range><minVersion>1.8.0_01</minVersion><maxVersion>1.8.0_59</maxVersion></range></ranges>
  </family>
</qrtVersions>
XML
printf 'prompt 2\nfinish 2\n' >"$work/answers.txt"
rm -f "$work/record.jsonl"
prepare_machine
in_wine reg add 'HKLM\SOFTWARE\QuorSoft' /v InstallerXmlURL /d https://localhost:47613/files/options.xml /f /reg:64 >/dev/null
QRT_REMOVAL_ANSWERS=$(winepath_of "$work/answers.txt") INSTALLER_EXE=$QRT_BUILD_DIR/qrtoffline-scripted-removal.exe install
records=$(log_records)
check "next release out: the install ends with 0" test "$EXIT_CODE" = 0
check "next release out: only the older runtimes are offered, the recommended one removed" in_order "$records" \
  "Out-of-date Quor versions detected: 2" \
  "Scripted removal page: prompt" \
  "Scripted removal page: status Quor 7 Update 45 (64-bit) 1/1" \
  "Out-of-date Quor uninstall success: 1.7.0_45"
check "next release out: the runtime just installed is never removed" bash -c \
  '! grep -q "^Scripted removal page: status Quor 8 \|^Out-of-date Quor .*1\.8\.0_51\|^1\.8\.0_51 64bit" <<<"$1"' - "$records"
check "next release out: the runtime just installed stays" installed 1.8.0_51
check "next release out: the report's summary: 1.7.0_21 kept, 1.7.0_45 removed" test "$(report_field list1)" = \
  "unqrt~-20~1.7.0_21:64;unqrt~0~1.7.0_45:64;uninstaller~ua100~XX"
# An answer without a length that broke off before the range's maxVersion: whole (maxVersion
# 1.7.0_30), the document recommends only 1.7.0_21; cut, the latest version would stand in for
# the top of the range and Uninstall would remove 1.7.0_45 too. A document cut short is no
# document: nothing is offered, and the log says why.
printf '%s' '<?xml version="1.0" encoding="UTF-8"?>
<qrtVersions>
  <family id="1.7.0">
    <latestVersion>1.7.0_80</latestVersion>
    <baselineVersion>1.7.0_80</baselineVersion>
    <ranges><range><minVersion>1.7.0_01</minVersion>' >"$work/serve/quorLatestVersion.xml"
printf 'prompt 2\nfinish 2\n' >"$work/answers.txt"
prepare_machine
in_wine reg add 'HKLM\SOFTWARE\QuorSoft' /v InstallerXmlURL /d https://localhost:47613/files/options.xml /f /reg:64 >/dev/null
QRT_REMOVAL_ANSWERS=$(winepath_of "$work/answers.txt") INSTALLER_EXE=$QRT_BUILD_DIR/qrtoffline-scripted-removal.exe install
records=$(log_records)
check "cut document: the install ends with 0" test "$EXIT_CODE" = 0
check "cut document: the log says why nothing is offered" \
  grep -qF "The latest-version document ends before its root element is closed" "$(installer_log)"
check "cut document: nothing is offered" bash -c '! grep -q "^Out-of-date Quor versions detected\|^Scripted removal page" <<<"$1"' - "$records"
check "cut document: both older runtimes stay" installed 1.7.0_21
check "cut document: both older runtimes stay (2)" installed 1.7.0_45
kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""

finish
