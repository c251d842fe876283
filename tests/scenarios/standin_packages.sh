#!/usr/bin/env bash
# The stand-in runtime packages install into the registry view of their architecture and
# uninstall by the product code that the installer derives for their version.
source "$(dirname "$0")/lib.sh"
use_fresh_prefix
work=$(mktemp -d); trap 'WINEPREFIX=$PREFIX wineserver -k 2>/dev/null || true; rm -rf "$PREFIX" "$work"' EXIT
key='HKLM\SOFTWARE\QuorSoft\Quor Runtime Environment\1.8.0_51'

cp "$QRT_BUILD_DIR/packages/runtime.msi" "$work/runtime-x64.msi"
"$QRT_SOURCE_DIR/packages/make-standin" runtime --arch x86 --static --libraries "$QRT_BUILD_DIR/standins" -o "$work/runtime-x86.msi"

windows_path() { WINEPREFIX=$PREFIX winepath -w "$1" 2>/dev/null | tr -d '\r'; }

for arch in x64 x86; do
  if [ $arch = x64 ]; then
    view=64 other=32 code='{9D4E2A6B-C3F1-4B7D-A5E8-1C86418051F0}' files="$PREFIX/drive_c/Program Files/Quor/qrt1.8.0_51"
  else
    view=32 other=64 code='{9D4E2A6B-C3F1-4B7D-A5E8-1C83218051F0}' files="$PREFIX/drive_c/Program Files (x86)/Quor/qrt1.8.0_51"
  fi
  rc=0; in_wine msiexec /i "$(windows_path "$work/runtime-$arch.msi")" /qn || rc=$?
  check "$arch: msiexec /i succeeds" test "$rc" = 0
  check "$arch: BuildNumber in the $view-bit view" grep -q 'BuildNumber.*REG_SZ.*16' <<<"$(reg_query $view "$key" BuildNumber)"
  check "$arch: FullVersion recorded" grep -q '1.8.0_51-b16' <<<"$(reg_query $view "$key\\MSI" FullVersion)"
  check "$arch: QuorHome recorded" grep -q 'QuorHome.*qrt1.8.0_51' <<<"$(reg_query $view "$key" QuorHome)"
  check "$arch: nothing in the $other-bit view" test -z "$(reg_query $other "$key" BuildNumber)"
  check "$arch: files installed" test -f "$files/bin/quor.exe"
  check "$arch: registered under its product code" \
    grep -qi 'DisplayName' <<<"$(reg_query $view "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$code")"
  if [ $arch = x86 ]; then
    check "x86: static stand-in sets MODE=S" grep -q 'MODE.*REG_SZ.*S' <<<"$(reg_query $view "$key\\MSI" MODE)"
  fi
  rc=0; in_wine msiexec /x "$code" /qn || rc=$?
  check "$arch: msiexec /x by product code succeeds" test "$rc" = 0
  check "$arch: registry entries removed" test -z "$(reg_query $view "$key" BuildNumber)"
  check "$arch: files removed" test ! -e "$files/bin/quor.exe"
done
finish
