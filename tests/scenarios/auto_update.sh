#!/usr/bin/env bash
# The auto-update component after a silent runtime install: installed and registered on a
# clean machine, left alone when the same version is there, upgraded from older versions with
# the user's schedule and notification choice carried over, disabled or OEM installs, a failing
# registration, and the scheduler's Run value.
source "$(dirname "$0")/lib.sh"
packages="$QRT_BUILD_DIR/packages"
au_key='HKLM\SOFTWARE\QuorSoft\Auto Update'
policy_key='HKLM\SOFTWARE\QuorSoft\Quor Update\Policy'
run_key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
value_of() { reg_query 32 "$1" "$2" | sed -n "s/.*$2 *REG_[A-Z]* *//p"; }
type_of() { reg_query 32 "$1" "$2" | sed -n "s/.*$2 *\(REG_[A-Z]*\).*/\1/p"; }
update_folder() { echo "$PREFIX/drive_c/Program Files (x86)/Common Files/Quor/Quor Update"; }
registrations() { cat "$(update_folder)/qaureg.calls" 2>/dev/null | tr -d '\r'; }

# A clean machine: installed, registered for this build, the scheduler starts with Windows.
use_fresh_prefix
run_installer /s
check "the install ends with 0" test "$EXIT_CODE" = 0
check "the component is installed" test "$(value_of "$au_key" AUVersion)" = 2.8.51.16
check "the component is registered for this build" grep -qF -- '-r qrt 1.8.0_51-b16' <<<"$(registrations)"
check "the scheduler Run value is set" grep -qF 'Quor Update\qusched.exe' <<<"$(value_of "$run_key" KivQuorUpdateSched)"
check "the component result is logged" grep -qxF "Auto update result: 0" <<<"$(log_records)"

# The same version is there: nothing is run.
use_fresh_prefix
msiexec_install "$packages/autoupdate.msi"
in_wine reg add "$run_key" /v KivQuorUpdateSched /d 'C:\custom\sched.exe' /f /reg:32 >/dev/null
run_installer /s
check "the same version ends with 0" test "$EXIT_CODE" = 0
check "the same version is not upgradable" grep -qxF "Auto update result: -2" <<<"$(log_records)"
check "the registration program is not run" test -z "$(registrations)"
check "an existing Run value is left unchanged" test "$(value_of "$run_key" KivQuorUpdateSched)" = 'C:\custom\sched.exe'

# 2.7.0.0 keeps its plain settings in the policy key; the user chose notification before
# install. The new component gets them in the protected layout.
use_fresh_prefix
msiexec_install "$packages/autoupdate-2.7.0.0.msi"
in_wine reg add "$policy_key" /v NotifyDownload /t REG_DWORD /d 0 /f /reg:32 >/dev/null
in_wine reg add "$policy_key" /v NotifyInstall /t REG_DWORD /d 1 /f /reg:32 >/dev/null
run_installer /s
check "the upgrade from 2.7.0.0 ends with 0" test "$EXIT_CODE" = 0
check "2.7.0.0 is upgraded" test "$(value_of "$au_key" AUVersion)" = 2.8.51.16
check "the notification choice is carried over" test "$(value_of "$policy_key\\qucheck" NotifyInstall)" = 0x1
check "the schedule is written protected" test "$(type_of "$policy_key\\qucheck" Frequency)" = REG_SZ
check "the protected schedule is not the package's placeholder" test "$(value_of "$policy_key\\qucheck" Frequency)" != -
check "the upgraded component is registered" grep -qF -- '-r qrt 1.8.0_51-b16' <<<"$(registrations)"

# 2.8.51.15 in the new layout: removed, the new one installed, the choice carried over.
use_fresh_prefix
msiexec_install "$packages/autoupdate-2.8.51.15.msi"
in_wine reg add "$policy_key\\qucheck" /v NotifyDownload /t REG_DWORD /d 0 /f /reg:32 >/dev/null
in_wine reg add "$policy_key\\qucheck" /v NotifyInstall /t REG_DWORD /d 1 /f /reg:32 >/dev/null
run_installer /s
check "the upgrade from 2.8.51.15 ends with 0" test "$EXIT_CODE" = 0
check "2.8.51.15 is upgraded" test "$(value_of "$au_key" AUVersion)" = 2.8.51.16
check "the notification choice survives the upgrade" test "$(value_of "$policy_key\\qucheck" NotifyInstall)" = 0x1
check "the upgrade is logged as installed" grep -qxF "Auto update result: 0" <<<"$(log_records)"

# Auto-update disabled by the configuration, and an OEM update.
use_fresh_prefix
run_installer /s AUTO_UPDATE=0
check "DISABLE=1 reaches the component" test "$(value_of "$au_key\\StandIn" DISABLE)" = 1
check "the disabled install is logged" grep -qxF "Auto Update is disabled via configuration settings" <<<"$(log_records)"
use_fresh_prefix
run_installer /s OEMUPDATE=1
check "OEMUPDATE=1 reaches the component" test "$(value_of "$au_key\\StandIn" OEMUPDATE)" = 1
check "an OEM update sets no Run value" test -z "$(value_of "$run_key" KivQuorUpdateSched)"

# A registration program that fails: the runtime install still succeeds.
use_fresh_prefix
mkdir -p "$(update_folder)"
echo 7 >"$(update_folder)/qaureg.exitcode"
run_installer /s
check "a failing registration leaves the exit code at 0" test "$EXIT_CODE" = 0
check "a failing registration is -3" grep -qxF "Auto update result: -3" <<<"$(log_records)"

# A failed runtime install does not touch the component.
use_fresh_prefix
run_installer /s MSI_CMDLINE=QRT_TEST_FAIL=1
check "the failed install keeps its code" test "$EXIT_CODE" != 0
check "the component is not installed" test -z "$(value_of "$au_key" AUVersion)"
finish
