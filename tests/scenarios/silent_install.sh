#!/usr/bin/env bash
# Silent installs through the real executable: a clean machine, this build or a newer one
# already there, a static install, the package log, extra command lines reaching the engine,
# and a package that asks for a second pass.
source "$(dirname "$0")/lib.sh"
packages="$QRT_BUILD_DIR/packages"
runtime_key='HKLM\SOFTWARE\QuorSoft\Quor Runtime Environment\1.8.0_51'
product_key='HKLM\SOFTWARE\QuorSoft'
build_number() { reg_query 64 "$runtime_key" BuildNumber | sed -n 's/.*REG_SZ *//p'; }
standin_value() { reg_query 64 "$runtime_key\\StandIn" "$1" | sed -n 's/.*REG_SZ *//p'; }
cached_package() { echo "$(user_data_folder)/Kiv/Quor/qrt1.8.0_51_x64/qrt1.8.0_51.msi"; }

# A clean machine: installed, the package cached, the run's steps logged in order, no
# markers left behind.
use_fresh_prefix
run_installer /s
check "clean install ends with 0" test "$EXIT_CODE" = 0
check "the runtime is registered" test "$(build_number)" = 16
check "the package is cached" cmp -s "$(cached_package)" "$packages/runtime.msi"
check "the steps are logged in order" in_order "$(log_records)" \
  "Wrapper begin..." "Running offline QRT wrapper with command line=</s>" "Wrapper Load ConfigSettings..." \
  "Wrapper, check for reinstall case.." "The installer is 64 bit, set bShowVerifyPage = FALSE" \
  "Wrapper: Extract MSI ..." "MSI command line: " "...Exporting config settings" "Wrapper: Execute MSI ..." \
  "Wrapper exit code: 0"
check "the silent-install marker is gone" test -z "$(reg_query 64 "$product_key\\SilentInstall")"
check "the install flag file is gone" test ! -e "$(user_data_folder)/Kiv/Quor/QUOR_INSTALL_FLAG"

# The same build again: uninstalled first, then installed.
rm -f "$(installer_log)"
run_installer /s
check "reinstalling the same build ends with 0" test "$EXIT_CODE" = 0
check "the same build is found" grep -qxF "QRT with same version 1.8.0_51 exists on the system" <<<"$(log_records)"
check "the same build is uninstalled before the install" in_order "$(log_records)" \
  "Existing build: 16 is same/older than current build: 16" "Wrapper: Execute MSI ..."
check "the runtime is registered again" test "$(build_number)" = 16

# A newer build of this version: nothing is installed.
use_fresh_prefix
msiexec_install "$packages/runtime-b17.msi"
run_installer /s
check "a newer build ends with 0" test "$EXIT_CODE" = 0
check "the newer build is logged" grep -qxF "A newer QRT  build already exists. Exit install" <<<"$(log_records)"
check "the newer build stays" test "$(build_number)" = 17
check "nothing was extracted" test ! -e "$(cached_package)"

# A static install of this build: refused without STATIC=1, replaced with it.
use_fresh_prefix
msiexec_install "$packages/runtime-static.msi"
run_installer /s
check "a static install without STATIC=1 ends with -1" test "$EXIT_CODE" = -1
check "the static install stays" test -n "$(reg_query 64 "$runtime_key\\MSI" MODE)"
run_installer /s STATIC=1
check "a static install with STATIC=1 ends with 0" test "$EXIT_CODE" = 0
check "the static install was replaced" test -z "$(reg_query 64 "$runtime_key\\MSI" MODE)"
check "STATIC reaches the package" test -n "$(standin_value STATIC)"

# The package log, and the extra command lines of the configuration reaching the engine.
use_fresh_prefix
run_installer /s '/l' 'C:\package log.txt' 'MSI_CMDLINE=QRT_TEST_PROPERTY=from-msi-cmdline' 'CMDLINE=EULA=from-cmdline'
check "an install with a package log ends with 0" test "$EXIT_CODE" = 0
check "the package log is written" grep -qa 'QRT_TEST_PROPERTY' "$PREFIX/drive_c/package log.txt"
check "MSI_CMDLINE reaches the engine" test "$(standin_value QRT_TEST_PROPERTY)" = from-msi-cmdline
check "CMDLINE reaches the engine" test "$(standin_value EULA)" = from-cmdline

# A package that asks for a second pass through "InstallStatus" gets it, once.
use_fresh_prefix
passes="$(temp_folder)/qrt-standin-passes.txt"
run_installer /s MSI_CMDLINE=QRT_TEST_REINSTALL=1
check "a reinstall request ends with 0" test "$EXIT_CODE" = 0
check "the package ran twice" test "$(grep -c pass "$passes" 2>/dev/null)" = 2
check "InstallStatus is cleared" test -z "$(reg_query 64 "$product_key" InstallStatus)"
finish
