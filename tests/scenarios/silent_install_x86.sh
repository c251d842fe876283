#!/usr/bin/env bash
# A silent install by the 32-bit installer on 64-bit Windows, beside the tests' web servers
# (tests/net/with-servers.sh): the runtime and the auto-update component land in the 32-bit
# registry view and the x86 program folders, the online options are read from the 32-bit view,
# the install report is sent once and the machine counted in the 32-bit view, the package is
# cached in "qrt1.8.0_51" (no "_x64"), and the run is logged to its end with exit code 0; a
# package that asks for a restart is an install that ends with 3010.
source "$(dirname "$0")/lib.sh"
: "${QRT_TEST_HTTP_PORT:?run through tests/net/with-servers.sh}"
https="https://localhost:$QRT_TEST_HTTPS_PORT"
packages="$QRT_BUILD_DIR/packages"
runtime_key='HKLM\SOFTWARE\QuorSoft\Quor Runtime Environment\1.8.0_51'
au_key='HKLM\SOFTWARE\QuorSoft\Auto Update'
metrics_key='HKLM\Software\QrtMetrics'
value_of() { reg_query "$1" "$2" "$3" | sed -n "s/.*$3 *REG_[A-Z]* *//p"; }
user_cache() { echo "$(user_data_folder)/Kiv/Quor"; }
x86_files() { echo "$PREFIX/drive_c/Program Files (x86)"; }

# serve_options: the options document, whose collector is the tests' server.
serve_options() {
  cat >"$QRT_TEST_SERVE_DIR/options.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<quor-update>
  <information version="1.0" xml:lang="en">
    <post-status>$https/collect,kivinstallstattest</post-status>
  </information>
</quor-update>
XML
  : >"$QRT_TEST_RECORD"
  in_wine reg add 'HKLM\SOFTWARE\QuorSoft' /v InstallerXmlURL /d "$https/files/options.xml" /f /reg:32 >/dev/null
}
posts() { grep -c '"method": "POST"' "$QRT_TEST_RECORD" || true; }

use_fresh_prefix
serve_options
run_installer /s
check "the silent install ends with 0" test "$EXIT_CODE" = 0
check "the runtime is registered in the 32-bit view" test "$(value_of 32 "$runtime_key" BuildNumber)" = 16
check "the runtime is not registered in the 64-bit view" test -z "$(reg_query 64 "$runtime_key")"
check "the runtime's home is in the x86 program files" \
  grep -qiF 'C:\Program Files (x86)\Quor\qrt1.8.0_51' <<<"$(value_of 32 "$runtime_key" QuorHome)"
check "the runtime's files are in the x86 program files" test -d "$(x86_files)/Quor/qrt1.8.0_51/bin"
check "the component is installed in the 32-bit view" test "$(value_of 32 "$au_key" AUVersion)" = 2.8.51.16
check "the component's files are in the x86 common files" \
  test -f "$(x86_files)/Common Files/Quor/Quor Update/qusched.exe"
check "the component is registered for this build" \
  grep -qF -- '-r qrt 1.8.0_51-b16' "$(x86_files)/Common Files/Quor/Quor Update/qaureg.calls"
check "the options document is read" grep -q '"path": "/files/options.xml"' "$QRT_TEST_RECORD"
check "one install report is sent" test "$(posts)" = 1
check "the machine is counted in the 32-bit view" test "$(value_of 32 "$metrics_key" MachineCount)" = 0x1
check "no metrics in the 64-bit view" test -z "$(reg_query 64 "$metrics_key")"
check "the package is cached in qrt1.8.0_51" cmp -s "$(user_cache)/qrt1.8.0_51/qrt1.8.0_51.msi" "$packages/runtime.msi"
check "no 64-bit cache folder" test ! -e "$(user_cache)/qrt1.8.0_51_x64"
check "the steps are logged in order" in_order "$(log_records)" \
  "Wrapper begin..." "Running offline QRT wrapper with command line=</s>" "Wrapper Load ConfigSettings..." \
  "Wrapper, check for reinstall case.." "Wrapper: Extract MSI ..." "MSI command line: " \
  "Wrapper: Execute MSI ..." "Auto update result: 0" "Wrapper exit code: 0"
check "the 64-bit branch is not taken" bash -c '! grep -q "The installer is 64 bit" <<<"$1"' _ "$(log_records)"

# The package asks for a restart (files in use): an install all the same, which keeps its
# configuration, installs the auto-update component, is counted and reported as an install, and
# ends with 3010.
use_fresh_prefix
serve_options
run_installer /s SPONSORS=Disable MSI_CMDLINE=QRT_TEST_REBOOT=1
check "a restart-required install ends with 3010" test "$EXIT_CODE" = 3010
check "the runtime is registered after 3010" test "$(value_of 32 "$runtime_key" BuildNumber)" = 16
check "the configuration stays after 3010" \
  grep -q '^SPONSORS=Disable' "$PREFIX/drive_c/ProgramData/Ostrane/Quor/quor.settings.cfg"
check "the component is installed after 3010" test "$(value_of 32 "$au_key" AUVersion)" = 2.8.51.16
check "the install report is sent after 3010" test "$(posts)" = 1
# Counted as the install it is: the machine, this build as the counted version, no failed attempt.
check "the machine is counted after 3010" test "$(value_of 32 "$metrics_key" MachineCount)" = 0x1
check "this build is the counted version after 3010" test "$(value_of 32 "$metrics_key" QrtVersion)" = 1.8.0_51-b16
check "no failed attempt is counted after 3010" test -z "$(value_of 32 "$metrics_key" InstallAttempts)"
check "the report counts the machine now and names 3010" bash -c \
  'grep "^Ping Values: " <<<"$1" | grep -F "\$evar18#false\$" | grep -qF "\$products#;qrt|3010~"' - "$(log_records)"
check "the steps of an install are logged after 3010" in_order "$(log_records)" \
  "Wrapper: Execute MSI ..." "Auto update result: 0" "Wrapper exit code: 3010"
finish
