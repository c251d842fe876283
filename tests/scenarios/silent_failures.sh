#!/usr/bin/env bash
# Silent runs that refuse or fail: another installer running, the package resource missing,
# the disk full while the package is written, and a package that fails. None shows a window.
source "$(dirname "$0")/lib.sh"
product_key='HKLM\SOFTWARE\QuorSoft'
policy_key='HKLM\SOFTWARE\QuorSoft\Quor Update\Policy'

# Another installer holds the install flag file.
use_fresh_prefix
flag_folder="$(user_data_folder)/Kiv/Quor"
mkdir -p "$flag_folder"
( in_wine "$QRT_BUILD_DIR/holdfile.exe" "$(windows_profile)"'\AppData\LocalLow\Kiv\Quor\QUOR_INSTALL_FLAG' \
    'C:\held.txt' 'C:\release.txt' >/dev/null ) &
holder=$!
eventually test -e "$PREFIX/drive_c/held.txt" || true
run_installer /s
check "a second installer ends with -1" test "$EXIT_CODE" = -1
check "the refusal is logged" grep -qxF "Another Quor installation is in progress. You must complete that installation before you can run this installer." <<<"$(log_records)"
check "nothing is installed" test -z "$(reg_query 64 "$product_key\\Quor Runtime Environment\\1.8.0_51")"
touch "$PREFIX/drive_c/release.txt"
wait "$holder" || true

# The package resource is missing: exit 1, and the clean-up still runs.
use_fresh_prefix
in_wine reg add "$policy_key" /v VisitorId /d visitor /f /reg:64 >/dev/null
in_wine reg add "$policy_key" /v Method /d method /f /reg:64 >/dev/null
INSTALLER_EXE="$QRT_BUILD_DIR/qrtoffline-without-package.exe" run_installer /s
check "a missing package resource ends with 1" test "$EXIT_CODE" = 1
check "the silent-install marker was never set" test -z "$(reg_query 64 "$product_key\\SilentInstall")"
check "VisitorId is deleted" test -z "$(reg_query 64 "$policy_key" VisitorId)"
check "Method is deleted" test -z "$(reg_query 64 "$policy_key" Method)"
check "InstallStatus is deleted" test -z "$(reg_query 64 "$product_key" InstallStatus)"
check "the exit code is logged" grep -qxF "Wrapper exit code: 1" <<<"$(log_records)"

# The disk fills up while the package is written: the system error is the exit code, the
# message is logged, no box waits for an answer, and the run still ends through its clean-up. The user's AppData is a file system too
# small for the package: a link to /dev/full would be refused as a link, and so would a mount
# point on the installer's own folders (it is a reparse point too).
use_fresh_prefix
app_data="$(dirname "$(user_data_folder)")"
if mount -t tmpfs -o size=8k tmpfs "$app_data" 2>/dev/null; then
  mkdir -p "$(user_data_folder)"
  # A value the clean-up deletes: left behind, the run ended before its clean-up.
  in_wine reg add "$policy_key" /v Method /d method /f /reg:64 >/dev/null
  run_installer /s
  umount -l "$app_data"
  check "a full disk ends with 112" test "$EXIT_CODE" = 112
  check "the write failure is logged" grep -qF "Installer : Wrapper.WriteFile (In small chunks)  failed with error 112" "$(installer_log)"
  check "the install flag file is gone" test ! -e "$(user_data_folder)/Kiv/Quor/QUOR_INSTALL_FLAG"
  check "the run ends through its clean-up" in_order "$(log_records)" "Wrapper: Extract MSI ..." "Wrapper exit code: 112"
  check "the clean-up deletes Method" test -z "$(reg_query 64 "$policy_key" Method)"
else
  # Mounting needs root with the right to mount; without it this case cannot be set up here.
  echo "SKIPPED: a full disk needs a small file system mounted on the cache folder (root with mount rights)"
fi

# A package that fails: its code is the exit code, the runtime configuration file is put back
# as it was, and the status values the package left are read and cleared.
use_fresh_prefix
runtime_file="$PREFIX/drive_c/ProgramData/Ostrane/Quor/quor.settings.cfg"
mkdir -p "$(dirname "$runtime_file")"
printf 'SPONSORS=Disable\n' >"$runtime_file"
run_installer /s WEB_ANALYTICS=Disable MSI_CMDLINE=QRT_TEST_FAIL=1
engine_code=$(grep -oP 'MSI error \[\K\d+' "$(installer_log)" | tail -n 1)
check "a failing package ends with the engine's code" test -n "$engine_code" -a "$EXIT_CODE" = "$engine_code"
check "the new settings were written before the install" grep -qxF "Writing to the runtime config file." <<<"$(log_records)"
check "the runtime configuration is restored" grep -q '^SPONSORS=Disable' "$runtime_file"
check "the new setting is gone again" bash -c "! grep -q WEB_ANALYTICS '$runtime_file'"
check "the status values are recorded" grep -qxF "Package status error: 1603, extended error: 2203" <<<"$(log_records)"
check "the status values are cleared" test -z "$(reg_query 64 "$product_key" MSIStatusError)"
check "nothing is installed" test -z "$(reg_query 64 "$product_key\\Quor Runtime Environment\\1.8.0_51")"

# A package that leaves only "MSIStatusError": the value read is kept for the report.
use_fresh_prefix
run_installer /s 'MSI_CMDLINE=QRT_TEST_FAIL=1 QRT_TEST_NO_EXTENDED_STATUS=1'
check "a failing package ends with an error" test -n "$EXIT_CODE" -a "$EXIT_CODE" != 0
check "the missing extended value is logged" grep -qxF "Could not get MSIStatusExtendedError registry value." <<<"$(log_records)"
check "the status value read is kept" grep -qxF "Package status error: 1603, extended error: 0" <<<"$(log_records)"
check "the status value is cleared" test -z "$(reg_query 64 "$product_key" MSIStatusError)"

# The runtime configuration file cannot be written: nothing is installed, and the run does
# not end as a success.
use_fresh_prefix
mkdir -p "$PREFIX/drive_c/ProgramData"
touch "$PREFIX/drive_c/ProgramData/Ostrane"
run_installer /s WEB_ANALYTICS=Disable
check "an unwritable runtime configuration ends with -80" test "$EXIT_CODE" = -80
check "the export failure is logged" grep -qxF "Error occurred while exporting configuration settings. Exiting installer." <<<"$(log_records)"
check "nothing is installed" test -z "$(reg_query 64 "$product_key\\Quor Runtime Environment\\1.8.0_51")"
check "the install flag file is gone" test ! -e "$(user_data_folder)/Kiv/Quor/QUOR_INSTALL_FLAG"

# A failure after the install (a launcher without version information in the system folder)
# ends the run through its last handler; the run's registry markers are still removed.
use_fresh_prefix
cp "$QRT_BUILD_DIR/holdfile.exe" "$PREFIX/drive_c/windows/system32/quor.exe"
run_installer /s
check "the install's result stays the exit code" test "$EXIT_CODE" = 0
check "the runtime is installed" test -n "$(reg_query 64 "$product_key\\Quor Runtime Environment\\1.8.0_51")"
check "the failure is logged by the last handler" grep -qF "caught" <<<"$(log_records | grep -F 'quor.exe')"
check "the silent-install marker is removed" test -z "$(reg_query 64 "$product_key\\SilentInstall")"
finish
