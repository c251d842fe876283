#!/usr/bin/env bash
# The 32-bit installer's WOW64 paths in one silent install: the user's LocalLow folder set to a
# place under the system folder (as for a service account's profile) is taken in the 32-bit
# system folder, where the packages are kept and whence the 64-bit msiexec is given them; and
# newer runtime launchers planted in the 64-bit system folder (reached through Sysnative) and in
# SysWOW64 are removed from both.
source "$(dirname "$0")/lib.sh"
profile='config\systemprofile\AppData\LocalLow'
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer'
local_low='{A520A1A4-1780-4FF6-BD18-167343C5AF16}'
packages="$QRT_BUILD_DIR/packages"

use_fresh_prefix
windows="$PREFIX/drive_c/windows"
# The system account's profile exists in both system folders, as on Windows.
mkdir -p "$windows/system32/${profile//\\//}" "$windows/syswow64/${profile//\\//}"
for folder in 'User Shell Folders' 'Shell Folders'; do
  in_wine reg add "$shell_folders\\$folder" /v "$local_low" /d "C:\\windows\\system32\\$profile" /f >/dev/null
done
# The installer's own file version (8.0.510.16) makes a launcher new enough to go.
cp "$QRT_BUILD_DIR/qrtoffline.exe" "$windows/system32/quor.exe"
cp "$QRT_BUILD_DIR/qrtoffline.exe" "$windows/syswow64/quorw.exe"
run_installer /s
check "the silent install ends with 0" test "$EXIT_CODE" = 0
cache="$windows/syswow64/${profile//\\//}/Kiv/Quor"
check "the package is cached under SysWOW64" cmp -s "$cache/qrt1.8.0_51/qrt1.8.0_51.msi" "$packages/runtime.msi"
# The 64-bit msiexec sees no redirection: the component's package path must name SysWOW64.
check "msiexec is given the component's package under SysWOW64" \
  grep -qiF '/i "C:\windows\syswow64\config\systemprofile\AppData\LocalLow\Ostrane\Quor\AU\au.msi"' <<<"$(log_records)"
check "nothing is cached under the 64-bit system folder" test ! -e "$windows/system32/${profile//\\//}/Kiv"
check "the launcher in the 64-bit system folder is removed" test ! -e "$windows/system32/quor.exe"
check "the launcher in SysWOW64 is removed" test ! -e "$windows/syswow64/quorw.exe"
finish
