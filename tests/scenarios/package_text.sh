#!/usr/bin/env bash
# Text that reaches the package: values with characters outside any code page arrive as they
# were written, an install configuration file under a profile folder with an umlaut is read
# and named to the package, and a value the engine cannot take ends the run before anything
# is installed.
source "$(dirname "$0")/lib.sh"
runtime_key='HKLM\SOFTWARE\QuorSoft\Quor Runtime Environment\1.8.0_51'

# reg_values KEY: the values of a key in the 64-bit view as `"NAME"="data"` lines, UTF-8 (the
# export file is UTF-16, so nothing is lost to the console's code page on the way).
reg_values() {
  rm -f "$PREFIX/drive_c/values.reg"
  in_wine reg export "$1" 'C:\values.reg' /reg:64 /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16LE -t UTF-8 "$PREFIX/drive_c/values.reg" | tr -d '\r'
}
has_value() { grep -qxF "\"$2\"=\"$3\"" <<<"$(reg_values "$1")"; }

use_fresh_prefix
profile="$PREFIX/drive_c/users/Jürgen"
mkdir -p "$profile"
printf 'EULA=Enable\n' >"$profile/install.cfg"
free_text='Grüße "½ €" 日本'
run_installer /s 'INSTALLDIR=C:\Zürich\Q' STATIC=1 SPONSORS=Disable \
  "CMDLINE=QRT_TEST_PROPERTY=\"${free_text//\"/\"\"}\"" 'INSTALLCFG=C:\users\Jürgen\install.cfg'
check "the install ends with 0" test "$EXIT_CODE" = 0
check "the runtime is installed into the folder given" test -f "$PREFIX/drive_c/Zürich/Q/release"
check "the package records that folder" has_value "$runtime_key\\MSI" INSTALLDIR 'C:\\Zürich\\Q\\'
check "STATIC reaches the package" has_value "$runtime_key\\StandIn" STATIC 1
check "SPONSORS reaches the package" has_value "$runtime_key\\StandIn" SPONSORS Disable
check "the free text reaches the package whole" has_value "$runtime_key\\StandIn" QRT_TEST_PROPERTY \
  'Grüße \"½ €\" 日本'
check "the install configuration file is read" has_value "$runtime_key\\StandIn" EULA Enable
check "its path reaches the package" has_value "$runtime_key\\StandIn" INSTALLCFG 'C:\\users\\Jürgen\\install.cfg'
check "the log writes the values in UTF-8" grep -qF 'INSTALLDIR="C:\Zürich\Q"' <<<"$(log_records | grep -F 'MSI command line: ')"

# A value from a file that is not valid UTF-8 (an encoded surrogate passes the format's own
# check): the engine could not be given it, so the run ends as a configuration failure.
use_fresh_prefix
mkdir -p "$PREFIX/drive_c/cfg"
printf '/installmethod=a\xed\xa0\x80\n' >"$PREFIX/drive_c/cfg/install.cfg"
run_installer /s 'INSTALLCFG=C:\cfg\install.cfg'
check "a value the engine cannot take ends with -80" test "$EXIT_CODE" = -80
check "the key is named in the log" \
  grep -qxF "The value of /installmethod cannot be passed to the package as it stands." <<<"$(log_records)"
check "nothing is installed" test -z "$(reg_values "$runtime_key")"
finish
