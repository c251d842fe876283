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

# Files as administrators' editors and shares give them. An install configuration file saved as
# "UTF-8" with a byte-order mark, on a share (\\fileserver\deploy: the prefix's
# dosdevices/unc/fileserver/deploy, a link to a folder): it is read from there, makes the run
# silent and sets the folder, and its keys are kept in the runtime configuration file.
use_fresh_prefix
log=$(installer_log)
share="$PREFIX/deploy-share"
mkdir -p "$share/quor" "$PREFIX/dosdevices/unc/fileserver"
ln -s "$share" "$PREFIX/dosdevices/unc/fileserver/deploy"
printf '\xEF\xBB\xBFINSTALL_SILENT=Enable\r\nINSTALLDIR=C:\\Apps\\Quor from the share\r\nWEB_ANALYTICS=Disable\r\n' \
  >"$share/quor/quor.cfg"
run_installer 'INSTALLCFG=\\fileserver\deploy\quor\quor.cfg'
check "a marked install file on a share is read and makes the run silent" test "$EXIT_CODE" = 0
check "its folder reaches the package" \
  grep -qF 'INSTALLDIR="C:\Apps\Quor from the share"' <<<"$(records)"
check "the share's path is logged as given" \
  grep -qF 'Path to the install configuration file is set to \\fileserver\deploy\quor\quor.cfg' <<<"$(records)"
runtime_file="$PREFIX/drive_c/ProgramData/Ostrane/Quor/quor.settings.cfg"
check "its keys are kept in the runtime configuration file" grep -qx 'WEB_ANALYTICS=Disable' <(tr -d '\r' <"$runtime_file")
check "the runtime configuration file is written without a mark" test "$(head -c 3 "$runtime_file" | od -An -tx1 | tr -d ' ')" != efbbbf

# The runtime configuration file opened and saved by an editor that adds a mark: later installs
# read it as before.
printf '\xEF\xBB\xBF%s' "$(cat "$runtime_file")" >"$runtime_file.marked" && mv "$runtime_file.marked" "$runtime_file"
rm -f "$log"
run_installer /s
check "a marked runtime configuration file is read" test "$EXIT_CODE" = 0
check "its keys still reach the next run" grep -qF 'WEB_ANALYTICS = Disable' "$log"

# A UTF-16 file stays refused: -80 and "not in plain text", silently when asked to be.
printf '\xFF\xFEE\0U\0L\0A\0=\0001\0' >"$share/quor/utf16.cfg"
rm -f "$log"
run_installer /s 'INSTALLCFG=\\fileserver\deploy\quor\utf16.cfg'
check "a UTF-16 install file ends with -80" test "$EXIT_CODE" = -80
check "it is named as not plain text" grep -qF 'is not in plain text' "$log"

# Accepted settings: the country override becomes a policy value; an unsupported language
# is logged and ignored.
run_installer /s COUNTRYOVERRIDE=DE /lang=2070
check "accepted configuration installs" test "$EXIT_CODE" = 0
check "country override written as policy value" \
  grep -q 'Country.*REG_SZ.*DE' <<<"$(reg_query 64 'HKLM\SOFTWARE\QuorSoft\Quor Update\Policy' Country)"
check "unsupported /lang is logged" grep -qF "unsupported locale langId: 2070' caught" <<<"$(records)"
finish
