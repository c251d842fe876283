#!/usr/bin/env bash
# Libraries planted beside the installer under the names of the system libraries it uses (as in
# a download folder) are never loaded. Wine prefers its own copies of system libraries; the
# override makes it take a copy in the program's folder first, as Windows does for any library
# that is not a known DLL.
# version.dll is not among the planted names of the install run: under Wine 8 one of Wine's own
# built-in system libraries that the installer imports (loaded before any of its code) imports
# version.dll itself and, with the override, takes the planted copy; Windows resolves its own
# libraries' imports from the system folder. msi.dll, which the installer used to import at load
# time and now delay-loads, shows the same fault and is used in every run.
source "$(dirname "$0")/lib.sh"
planted_names="msi wininet crypt32"
export WINEDLLOVERRIDES="version,msi,wininet,crypt32=n,b;mscoree=;mshtml="

use_fresh_prefix
downloads="$PREFIX/drive_c/users/$wine_user/Downloads"
# Wine links the user's Downloads folder to the host's home folder: the scenario plants into a
# folder of its own in the prefix instead (and its file listing sees what is inside).
if [ -L "$downloads" ]; then rm "$downloads"; fi
mkdir -p "$downloads"
cp "$QRT_BUILD_DIR/qrtoffline.exe" "$QRT_BUILD_DIR/version_importer.exe" "$downloads/"
for name in version $planted_names; do cp "$QRT_BUILD_DIR/standins/planted.dll" "$downloads/$name.dll"; done
markers() { find "$downloads" -name '*.loaded' -printf '%f\n'; }

# The stand-in is loaded by a program that imports version.dll at load time from that folder.
timeout "$RUN_TIMEOUT" "$wine_run" --prefix "$PREFIX" "$(winepath_of "$downloads/version_importer.exe")" >/dev/null 2>&1 || true
# The marker takes the module's name as the importer spells it ("VERSION.dll"): Windows names
# are case-insensitive, the host's file names are not.
check "a load-time import takes the planted version.dll" grep -qix "version.dll.loaded" <<<"$(markers)"
rm -f "$downloads"/*.loaded "$downloads/version.dll"

INSTALLER_EXE=$(winepath_of "$downloads/qrtoffline.exe") run_installer /s
check "the silent install ends with 0" test "$EXIT_CODE" = 0
check "no planted library was loaded" test -z "$(markers)"
check "the package engine ran" grep -qxF "Wrapper: Execute MSI ..." <<<"$(log_records)"
markers
finish
