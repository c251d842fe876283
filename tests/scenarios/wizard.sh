#!/usr/bin/env bash
# The interactive install through the real executable, driven by the UI driver: welcome,
# destination folder and progress pages, the cancel paths with their exit codes and registry
# traces, the second pass a package may ask for, and the test switches.
source "$(dirname "$0")/lib.sh"
runtime_key='HKLM\SOFTWARE\QuorSoft\Quor Runtime Environment\1.8.0_51'
product_key='HKLM\SOFTWARE\QuorSoft'
welcome="Quor Setup - Welcome"
folder_page="Quor Setup - Destination Folder"
progress_page="Quor Setup - Progress"
question="Quor Setup"
complete_page="Quor Setup - Complete"
browser="Browse for Folder"
default_folder='C:\Program Files\Quor\qrt1.8.0_51\'
mailbox_post="$QRT_BUILD_DIR/src/progress/qrt_mailbox_post.exe"

installed_folder() { reg_query 64 "$runtime_key\\MSI" INSTALLDIR | sed -n 's/.*REG_SZ *//p'; }
install_status() { reg_query 64 "$product_key" InstallStatus | sed -n 's/.*REG_SZ *//p'; }
checked() { ui check "$1" 1025 | sed -n 's/^checked: //p'; }
box_is() { test "$(checked "$1")" = "$2"; }
bar_position() { ui pos "$progress_page" 4005 | sed -n 's/^position: //p'; }
# The page is up again once the question is gone and the page's thread has gone on from the
# answer (the driver waits for that before it reads the page).
still_there() { ui gone "$question" >/dev/null && ui wait "$1" >/dev/null; }
# page_shows CAPTION LINE: whether the page's texts have that line.
page_shows() { grep -qxF "$2" <<<"$(ui wait "$1")"; }
bar_at_least() { [ "$(bar_position)" -ge "$1" ] 2>/dev/null; }

# Welcome, Install: the progress page during the install, the runtime in the default folder.
use_fresh_prefix
start_installer
page=$(ui wait "$welcome")
check "welcome: title from the string table" grep -qxF "Static 1016: Welcome to Quor" <<<"$page"
check "welcome: the note" grep -qxF \
  "Static 1019: Note: No personal information is gathered as part of our install process." <<<"$page"
check "welcome: the licence link" grep -qxF \
  "SysLink 487002: Click Install to accept the <A HREF=\"https://$QRT_WEB_HOST/license/\">license agreement</A> and install Quor now." \
  <<<"$page"
check "welcome: the data link" grep -qxF \
  "SysLink 487001: <A HREF=\"https://$QRT_WEB_HOST/data/\">Click here</A> for more information on what we do collect." \
  <<<"$page"
check "welcome: the check box starts clear" test "$(checked "$welcome")" = 0
# The driver that clicks Install looks for the progress page from the click on: a watcher
# started beside it could come up only after a short install had ended.
pages=$(ui follow "$welcome" "Install >" "$progress_page" || true)
ui press "$complete_page" Close >/dev/null
wait_installer
check "install ends with 0" test "$EXIT_CODE" = 0
check "the progress page shows during the install" \
  grep -qxF "Static 4006: Status:    Installing Quor" <<<"$pages"
check "the runtime is in the default folder" test "$(installed_folder)" = "$default_folder"
check "the wizard's properties reach the engine" \
  grep -qxF 'MSI command line: ENDDIALOG=0 PROG=0 SKIPLICENSE=1' <<<"$(log_records)"
check "no progress page is left" ui gone "$progress_page"
check "InstallStatus is cleared" test -z "$(install_status)"

# The check box leads to the folder page with the default folder; Back returns to a welcome page
# with the box set, and Install shows the folder page again; Escape there asks the cancel
# question, No keeps the page, Yes ends with 0 and installs nothing.
use_fresh_prefix
start_installer
ui press "$welcome" "Change destination folder" >/dev/null
check "the check box is set" eventually box_is "$welcome" 1
ui press "$welcome" "Install >" >/dev/null
page=$(ui wait "$folder_page")
check "folder page shows the default folder" grep -qxF "Static 1034: $default_folder" <<<"$page"
check "folder page has Back" grep -qxF "Button 1029: < &Back" <<<"$page"
ui press "$folder_page" "< Back" >/dev/null
ui wait "$welcome" >/dev/null
check "Back: the welcome page has the box set" test "$(checked "$welcome")" = 1
ui press "$welcome" "Install >" >/dev/null
check "Install shows the folder page again" ui wait "$folder_page"
ui escape "$folder_page" >/dev/null
box=$(ui press "$question" No)
check "Escape asks the cancel question" grep -qxF "Static 65535: Are you sure you want to cancel Quor 1.8.0_51 installation?" <<<"$box"
check "No keeps the folder page" still_there "$folder_page"
ui escape "$folder_page" >/dev/null
ui press "$question" Yes >/dev/null
wait_installer
check "cancel on the folder page ends with 0" test "$EXIT_CODE" = 0
check "cancel on the folder page is logged" \
  grep -qxF "The user cancelled from Change Folder dialog. Exit code: 0" <<<"$(log_records)"
check "cancel on the folder page installs nothing" test -z "$(installed_folder)"
check "cancel on the folder page leaves InstallStatus alone" test -z "$(install_status)"
check "the install flag file is closed" test ! -e "$(user_data_folder)/Kiv/Quor/QUOR_INSTALL_FLAG"

# A configured folder is shown exactly and reaches the package.
use_fresh_prefix
start_installer 'INSTALLDIR=C:\Apps\Quor Runtime'
ui press "$welcome" "Change destination folder" >/dev/null
ui press "$welcome" "Install >" >/dev/null
page=$(ui press "$folder_page" "Next >")
ui press "$complete_page" Close >/dev/null
wait_installer
check "the folder page shows INSTALLDIR exactly" grep -qxF 'Static 1034: C:\Apps\Quor Runtime' <<<"$page"
check "install to the configured folder ends with 0" test "$EXIT_CODE" = 0
check "the configured folder reaches the package" test "$(installed_folder)" = 'C:\Apps\Quor Runtime\'

# The shell's folder browser: a drive gives its root exactly, a folder with a blank and non-ASCII
# letters comes back whole, is logged, shown, and reaches the package.
use_fresh_prefix
picked='C:\Zielordner für Quor'
mkdir -p "$PREFIX/drive_c/Zielordner für Quor"
start_installer
ui press "$welcome" "Change destination folder" >/dev/null
ui press "$welcome" "Install >" >/dev/null
ui press "$folder_page" "Change..." >/dev/null
ui browse "$browser" 'C:' >/dev/null
check "a drive gives its root" eventually page_shows "$folder_page" 'Static 1034: C:\'
ui press "$folder_page" "Change..." >/dev/null
ui browse "$browser" "$picked" >/dev/null
check "the picked folder is shown whole" eventually page_shows "$folder_page" "Static 1034: $picked"
ui press "$folder_page" "Next >" >/dev/null
ui press "$complete_page" Close >/dev/null
wait_installer
check "install to the picked folder ends with 0" test "$EXIT_CODE" = 0
check "the picked folder is logged" grep -qxF "Selected Folder: $picked" <<<"$(log_records)"
# The registry tool prints in the console's code page: look at the installed files instead.
check "the picked folder reaches the package" test -f "$PREFIX/drive_c/Zielordner für Quor/release"

# Cancel on the welcome page: No keeps the page with its check box, Yes ends with 0 and leaves
# "InstallStatus"="decline".
use_fresh_prefix
start_installer
ui press "$welcome" "Change destination folder" >/dev/null
ui press "$welcome" Cancel >/dev/null
box=$(ui press "$question" No)
check "Cancel asks the question with the version" \
  grep -qxF "Static 65535: Are you sure you want to cancel Quor 1.8.0_51 installation?" <<<"$box"
check "No keeps the welcome page" still_there "$welcome"
check "No keeps the check box" test "$(checked "$welcome")" = 1
ui press "$welcome" Cancel >/dev/null
ui press "$question" Yes >/dev/null
wait_installer
check "cancel on the welcome page ends with 0" test "$EXIT_CODE" = 0
check "cancel on the welcome page leaves InstallStatus=decline" test "$(install_status)" = decline
check "cancel on the welcome page is logged" \
  grep -qxF "The user cancelled from Welcome dialog. Exit code: 0" <<<"$(log_records)"
check "cancel on the welcome page installs nothing" test -z "$(installed_folder)"

# A package that asks for a second pass is installed twice behind the progress page.
use_fresh_prefix
rm -f "$(temp_folder)/qrt-standin-passes.txt"
start_installer 'MSI_CMDLINE=QRT_TEST_REINSTALL=1'
ui press "$welcome" "Install >" >/dev/null
ui press "$complete_page" Close >/dev/null
wait_installer
check "the second pass ends with 0" test "$EXIT_CODE" = 0
check "the package ran twice" test "$(wc -l <"$(temp_folder)/qrt-standin-passes.txt")" = 2

# A static install of this build, interactive: the box says it cannot be replaced, OK ends the
# run with 0 through the run's own end (its last log line), and the static install stays.
use_fresh_prefix
msiexec_install "$QRT_BUILD_DIR/packages/runtime-static.msi"
start_installer
box=$(ui press "Unable to Reinstall" OK)
wait_installer
check "the static refusal is shown" grep -qF "Unable to reinstall this version of Quor." <<<"$box"
check "the static refusal ends with 0" test "$EXIT_CODE" = 0
check "the static refusal ends the run as every run ends" grep -qxF "Wrapper exit code: 0" <<<"$(log_records)"
check "the static install stays" test -n "$(reg_query 64 "$runtime_key\\MSI" MODE)"

# Test switches: each shows its page alone and ends with 0; only the first that is on acts.
use_fresh_prefix
start_installer TEST_WELCOME_DIALOG=1 TEST_CHANGE_DIALOG=1
ui press "$welcome" "Change destination folder" >/dev/null
ui press "$welcome" "Install >" >/dev/null
wait_installer
# A folder page after it would hold the run until its time is up.
check "TEST_WELCOME_DIALOG with TEST_CHANGE_DIALOG ends with 0 after the welcome page" test "$EXIT_CODE" = 0
check "TEST_WELCOME_DIALOG installs nothing" test -z "$(installed_folder)"

start_installer TEST_CHANGE_DIALOG=1
page=$(ui press "$folder_page" "Next >")
wait_installer
check "TEST_CHANGE_DIALOG shows the folder page" grep -qxF "Static 1034: $default_folder" <<<"$page"
check "TEST_CHANGE_DIALOG ends with 0" test "$EXIT_CODE" = 0

# The progress page of the test switch: stages posted from another process move the bar as the
# model says; Escape ends it.
start_installer TEST_PROGRESS_DIALOG=1 TEST_WELCOME_DIALOG=1
page=$(ui wait "$progress_page")
check "TEST_PROGRESS_DIALOG shows the progress page" grep -qxF "Static 4006: Status:    Installing Quor" <<<"$page"
check "the progress page has no buttons" bash -c "! grep -q '^Button' <<<'$page'"
check "the bar starts at 0" test "$(bar_position)" = 0
in_wine "$mailbox_post" VekOperationSequenceSharedMemory 3 >/dev/null
eventually bar_at_least 222 || true
position=$(bar_position)
# 444: the third stage's end (60 s of 135 s), which the bar passes only on the next start.
check "the third stage's start moves the bar past the first two stages ($position)" \
  test "${position:-0}" -ge 222 -a "${position:-0}" -lt 444
in_wine "$mailbox_post" VekOperationSequenceSharedMemory 7 >/dev/null
eventually bar_at_least 962 || true
position=$(bar_position)
check "the last stage's start moves the bar near the end ($position)" test "${position:-0}" -ge 962
ui escape "$progress_page" >/dev/null
wait_installer
check "TEST_PROGRESS_DIALOG ends with 0 on Escape" test "$EXIT_CODE" = 0
finish
