#!/usr/bin/env bash
# How a run ends when the install did not simply succeed or fail: a package that asks for a
# restart (the engine's 3010) is an install, silent or interactive, and a wizard page that cannot
# be shown is a failure, never the user's cancel.
source "$(dirname "$0")/lib.sh"
runtime_key='HKLM\SOFTWARE\QuorSoft\Quor Runtime Environment\1.8.0_51'
welcome="Quor Setup - Welcome"
complete_page="Quor Setup - Complete"
restart_line="Static 3053: Windows must restart to finish the installation."
runtime_file() { echo "$PREFIX/drive_c/ProgramData/Ostrane/Quor/quor.settings.cfg"; }
installed() { test -n "$(reg_query 64 "$runtime_key" BuildNumber)"; }

# Silent, the package asks for a restart: installed, the configuration kept, the auto-update
# component installed, the report's steps run, and the exit code stays 3010.
use_fresh_prefix
run_installer /s SPONSORS=Disable MSI_CMDLINE=QRT_TEST_REBOOT=1
records=$(log_records)
check "a restart-required silent install ends with 3010" test "$EXIT_CODE" = 3010
check "the runtime is installed" installed
check "the new configuration stays" grep -q '^SPONSORS=Disable' "$(runtime_file)"
check "the auto-update component is installed" grep -qxF "Auto update result: 0" <<<"$records"
check "no status values are read as after a failure" bash -c '! grep -q "^Package status error" <<<"$1"' _ "$records"
check "the run logs its exit code" grep -qxF "Wrapper exit code: 3010" <<<"$records"

# Interactive: the complete page, with its line that Windows must restart; then 3010.
use_fresh_prefix
start_installer MSI_CMDLINE=QRT_TEST_REBOOT=1
ui press "$welcome" "Install >" >/dev/null
page=$(ui wait "$complete_page")
shown=$(ui visible "$complete_page" 3053 | sed -n 's/^visible: //p')
ui press "$complete_page" Close >/dev/null
wait_installer
check "the complete page says that Windows must restart" grep -qxF "$restart_line" <<<"$page"
check "its line is shown" test "$shown" = 1
check "a restart-required interactive install ends with 3010" test "$EXIT_CODE" = 3010
check "the runtime is installed, interactive" installed
check "the auto-update component is installed, interactive" grep -qxF "Auto update result: 0" <<<"$(log_records)"
check "the complete page offers nothing that needs the restart first" grep -qxF \
  "Windows must restart to finish the installation: no browser restart, no verify page" <<<"$(log_records)"

# A plain install's complete page has no such line.
use_fresh_prefix
start_installer
ui press "$welcome" "Install >" >/dev/null
ui wait "$complete_page" >/dev/null
shown=$(ui visible "$complete_page" 3053 | sed -n 's/^visible: //p')
ui press "$complete_page" Close >/dev/null
wait_installer
check "without a restart the line stays hidden" test "$shown" = 0
check "a plain install ends with 0" test "$EXIT_CODE" = 0

# The welcome page cannot be created: the display named in DISPLAY refuses every connection.
# Nobody chose to cancel: the run fails with -2, through its clean-up, and installs nothing.
use_fresh_prefix
refused_display=":$((200 + RANDOM % 50))"
while [ -e "/tmp/.X11-unix/X${refused_display#:}" ]; do refused_display=":$((200 + RANDOM % 50))"; done
DISPLAY=$refused_display run_installer
records=$(log_records)
check "a welcome page that cannot be shown ends with -2" test "$EXIT_CODE" = -2
check "the page and its failure are logged" grep -qF "The Welcome dialog could not be shown (system error " <<<"$records"
grep -F "dialog could not be" <<<"$records" || true
check "it is not logged as the user's cancel" bash -c '! grep -qF "The user cancelled" <<<"$1"' _ "$records"
check "nothing is installed after the page failed" test -z "$(reg_query 64 "$runtime_key" BuildNumber)"
check "the install flag file is gone" test ! -e "$(user_data_folder)/Kiv/Quor/QUOR_INSTALL_FLAG"
check "the run ends through its clean-up" in_order "$records" "Wrapper: Extract MSI ..." "Wrapper exit code: -2"
finish
