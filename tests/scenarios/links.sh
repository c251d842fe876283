#!/usr/bin/env bash
# Links planted in the folders that less trusted processes can write: the installer refuses to
# follow them, writes and deletes nothing where they point, and ends the way its documentation
# says. A Unix symbolic link inside the prefix stands for a junction: Wine follows it and
# reports it as a reparse point. Also the runs that once ended the process after the install
# had started: a component package that cannot be written.
source "$(dirname "$0")/lib.sh"
product_key='HKLM\SOFTWARE\QuorSoft'
policy_key='HKLM\SOFTWARE\QuorSoft\Quor Update\Policy'
runtime_key="$product_key\\Quor Runtime Environment\\1.8.0_51"

# A folder elsewhere on the machine that a link points to, with files that must stay as they are.
make_target() {
  target="$PREFIX/drive_c/target"
  mkdir -p "$target"
  echo keep >"$target/keep.txt"
  echo flag >"$target/QUOR_INSTALL_FLAG"
  echo package >"$target/qrt1.8.0_51.msi"
  echo component >"$target/au.msi"
  target_before=$(cd "$target" && ls -la --time-style=full-iso . | sed 1d; md5sum ./*)
}
target_unchanged() { [ "$(cd "$target" && ls -la --time-style=full-iso . | sed 1d; md5sum ./*)" = "$target_before" ]; }
refusal_logged() { grep -qF "Refused to follow a junction or symbolic link at $1" "$(installer_log)"; }
windows_user_data="$(windows_profile)"'\AppData\LocalLow'

# Kiv\Quor, the folder of the install flag, is a link: the flag is neither deleted nor created
# there, no package is written, and the run ends as one whose flag cannot be set (-1).
use_fresh_prefix
make_target
mkdir -p "$(user_data_folder)/Kiv"
ln -s "$target" "$(user_data_folder)/Kiv/Quor"
in_wine reg add "$policy_key" /v VisitorId /d visitor /f /reg:64 >/dev/null
run_installer /s
check "a linked flag folder ends with -1" test "$EXIT_CODE" = -1
check "nothing at the link's target changed" target_unchanged
check "no cache folder was made at the target" test ! -e "$target/qrt1.8.0_51_x64"
check "the refusal is logged with the path" refusal_logged "$windows_user_data\\Kiv\\Quor"
check "nothing is installed" test -z "$(reg_query 64 "$runtime_key")"

# The package cache folder is a link: nothing is written there, and the run ends with 681
# (ERROR_STOPPED_ON_SYMLINK) through its clean-up.
use_fresh_prefix
make_target
mkdir -p "$(user_data_folder)/Kiv/Quor"
ln -s "$target" "$(user_data_folder)/Kiv/Quor/qrt1.8.0_51_x64"
in_wine reg add "$policy_key" /v VisitorId /d visitor /f /reg:64 >/dev/null
run_installer /s
check "a linked package folder ends with 681" test "$EXIT_CODE" = 681
check "nothing at the link's target changed" target_unchanged
check "the refusal is logged with the path" refusal_logged "$windows_user_data\\Kiv\\Quor\\qrt1.8.0_51_x64"
check "the exit code is logged" grep -qxF "Wrapper exit code: 681" <<<"$(log_records)"
check "the clean-up deleted VisitorId" test -z "$(reg_query 64 "$policy_key" VisitorId)"
check "the silent-install marker is not left" test -z "$(reg_query 64 "$product_key\\SilentInstall")"
check "the install flag file is gone" test ! -e "$(user_data_folder)/Kiv/Quor/QUOR_INSTALL_FLAG"
check "nothing is installed" test -z "$(reg_query 64 "$runtime_key")"

# The package file itself is a link to a file elsewhere: that file keeps its content.
use_fresh_prefix
make_target
mkdir -p "$(user_data_folder)/Kiv/Quor/qrt1.8.0_51_x64"
ln -s "$target/qrt1.8.0_51.msi" "$(user_data_folder)/Kiv/Quor/qrt1.8.0_51_x64/qrt1.8.0_51.msi"
run_installer /s
check "a linked package file ends with 681" test "$EXIT_CODE" = 681
check "the linked file keeps its content" target_unchanged
check "nothing is installed" test -z "$(reg_query 64 "$runtime_key")"

# The auto-update component's folder is a link: the runtime is installed and the run succeeds;
# the component fails with -1, and nothing is written at the target.
use_fresh_prefix
make_target
mkdir -p "$(user_data_folder)/Ostrane/Quor"
ln -s "$target" "$(user_data_folder)/Ostrane/Quor/AU"
run_installer /s
check "a linked component folder leaves the exit code at 0" test "$EXIT_CODE" = 0
check "the component's result is -1" grep -qxF "Auto update result: -1" <<<"$(log_records)"
check "nothing at the link's target changed" target_unchanged
check "the refusal is logged with the path" refusal_logged "$windows_user_data\\Ostrane\\Quor\\AU"
check "the runtime is installed" test -n "$(reg_query 64 "$runtime_key")"
check "the component is not installed" test -z "$(reg_query 32 "$product_key\\Auto Update" AUVersion)"

# Last run's component package is held open without sharing while the installer runs: the
# component cannot be written (-4), the run goes on to its end and succeeds.
use_fresh_prefix
mkdir -p "$(user_data_folder)/Ostrane/Quor/AU"
echo old >"$(user_data_folder)/Ostrane/Quor/AU/au.msi"
( in_wine "$QRT_BUILD_DIR/holdfile.exe" "$windows_user_data"'\Ostrane\Quor\AU\au.msi' \
    'C:\held.txt' 'C:\release.txt' >/dev/null ) &
holder=$!
eventually test -e "$PREFIX/drive_c/held.txt" || true
run_installer /s
check "a held component package leaves the exit code at 0" test "$EXIT_CODE" = 0
check "the component's result is -4" grep -qxF "Auto update result: -4" <<<"$(log_records)"
check "the write failure is logged" grep -qF "Installer : Wrapper.CreateFile  failed with error 32" "$(installer_log)"
check "the run reaches its end" grep -qxF "Wrapper exit code: 0" <<<"$(log_records)"
check "the silent-install marker is removed" test -z "$(reg_query 64 "$product_key\\SilentInstall")"
check "the scheduler Run value is ensured" test -n "$(reg_query 32 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' KivQuorUpdateSched)"
touch "$PREFIX/drive_c/release.txt"
wait "$holder" || true
finish
