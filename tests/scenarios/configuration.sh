#!/usr/bin/env bash
# The installer's configuration through the real executable: refused switches and files end
# the run with -80 and their message (a box unless silent), test switches show their message,
# and accepted settings take effect.
source "$(dirname "$0")/lib.sh"
use_fresh_prefix
log=$(installer_log)
shots="$QRT_BUILD_DIR/screenshots"
mkdir -p "$shots"
records() { grep -P '^\t' "$log" | tr -d '\r'; }

# Silent: no box, the message is logged.
run_installer /s FOO=1
check "silent unsupported key ends with -80" test "$EXIT_CODE" = -80
check "unsupported key is logged" grep -qF 'arg FOO=1 is not supported' <<<"$(records)"
check "message 3089 is logged" grep -qF '"FOO=1";.' "$log"
check "load failure is logged" grep -qF 'Error occurred while loading configuration settings. Exiting installer.' <<<"$(records)"

# Interactive: the same message in an error box, answered by the UI driver.
start_installer /S
box=$(ui press "Quor Installation Not Completed" OK)
screenshot "$shots/config-error-box.png" || true
wait_installer
check "a switch in the wrong letter case shows message 3089" grep -qF '"/S";' <<<"$box"
check "the box names the problem" grep -qF 'There are errors in the following switches:' <<<"$box"
check "interactive refusal ends with -80" test "$EXIT_CODE" = -80

# A malformed install configuration file names its line.
mkdir -p "$PREFIX/drive_c/cfg"
printf 'EULA=Enable\n# comment\n\nSPONSORS=Disable\nFOO=1\n' >"$PREFIX/drive_c/cfg/install.cfg"
start_installer 'INSTALLCFG=C:\cfg\install.cfg'
box=$(ui press "Quor Installation Not Completed" OK)
wait_installer
check "malformed file names file and line 5" grep -qF 'Configuration file C:\cfg\install.cfg is malformed in line 5.' <<<"$box"
check "malformed file ends with -80" test "$EXIT_CODE" = -80

# An install configuration file that makes the run silent silences the checks of the keys it
# brings: the refusal is logged, no box waits for an answer.
printf 'INSTALL_SILENT=Enable\nUSAGETRACKER_CFG=C:\\u.cfg\n' >"$PREFIX/drive_c/cfg/silent.cfg"
rm -f "$log"
# A box would hold the run until RUN_TIMEOUT stops it, without an exit code.
run_installer 'INSTALLCFG=C:\cfg\silent.cfg'
check "a file that makes the run silent shows no box" test -n "$EXIT_CODE"
check "its refused key ends with -80" test "$EXIT_CODE" = -80
check "the refusal is logged" grep -qF 'CheckParams(USAGETRACKER_CFG) failed with 3090' <<<"$(records)"

# A line without a value in the install file, without /s: INSTALL_SILENT is asked for before the
# export load, which refuses the line quietly.
printf 'INSTALL_SILENT\r\n' >"$PREFIX/drive_c/cfg/bare.cfg"
rm -f "$log"
run_installer 'INSTALLCFG=C:\cfg\bare.cfg'
check "a key without a value in the file shows no box" test -n "$EXIT_CODE"
check "a key without a value in the file ends with -80" test "$EXIT_CODE" = -80
check "the export load's refusal is logged" \
  grep -qF 'Error occurred while importing configuration files without defaults. Exiting installer.' <<<"$(records)"

# The test switch shows the message of its code and ends with 0.
start_installer TEST_CONFIG_FILE_ERRORS=304
box=$(ui press "Quor Installation Not Completed" OK)
wait_installer
check "test switch shows message 3075" grep -qF 'Unable to open file <path_to_config_file>.' <<<"$box"
check "test switch ends with 0" test "$EXIT_CODE" = 0
check "test switch is logged" grep -qF 'Show error 304' <<<"$(records)"

# Accepted settings: the country override becomes a policy value; an unsupported language
# is logged and ignored.
run_installer /s COUNTRYOVERRIDE=DE /lang=2070
check "accepted configuration installs" test "$EXIT_CODE" = 0
check "country override written as policy value" \
  grep -q 'Country.*REG_SZ.*DE' <<<"$(reg_query 64 'HKLM\SOFTWARE\QuorSoft\Quor Update\Policy' Country)"
check "unsupported /lang is logged" grep -qF "unsupported locale langId: 2070' caught" <<<"$(records)"
finish
