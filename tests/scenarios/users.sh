#!/usr/bin/env bash
# Installs by users named in other scripts, on systems in other code pages: each user's profile
# folder is named outside the system's ANSI code page, where a best-fit conversion would turn it
# into another name. Every run must end with 0, register the runtime in the installer's view,
# cache the package in that user's own profile, leave no install flag, and make no folder of
# another name. Both builds run the silent and the interactive install for each user (the
# 32-bit one with QRT_INSTALLER_BITS=32).
source "$(dirname "$0")/lib.sh"
bits=${QRT_INSTALLER_BITS:-64}
packages="$QRT_BUILD_DIR/packages"
runtime_key='HKLM\SOFTWARE\QuorSoft\Quor Runtime Environment\1.8.0_51'
if [ "$bits" = 32 ]; then cache_name=qrt1.8.0_51; else cache_name=qrt1.8.0_51_x64; fi

# USER LOCALE LANGUAGE: a Polish name and a Chinese one on an English system (code page 1252),
# an accented Latin name on a Japanese one (932, whose pages are Japanese).
users=(
  "Łukasz||en"
  "张伟||en"
  "Jérôme Æsir|ja_JP|ja"
)
declare -A welcome=([en]="Quor Setup - Welcome" [ja]="Quor セットアップ - ようこそ")
declare -A complete_page=([en]="Quor Setup - Complete" [ja]="Quor セットアップ - 完了")

build_number() { reg_query "$bits" "$runtime_key" BuildNumber | sed -n 's/.*REG_SZ *//p'; }
cache_folder() { echo "$(user_data_folder)/Kiv/Quor"; }
# Every folder below the prefix's drive, sorted: what a run made is what it adds.
folders() { (cd "$PREFIX/drive_c" && find . -type d | LC_ALL=C sort); }
# new_folders BEFORE: the folders made since BEFORE that are outside the user's own profile and
# the places an install fills (program files, the system's and the installer's data).
new_folders() {
  comm -13 "$1" <(folders) | grep -v -e "^\./users/$wine_user/" -e '^\./Program Files' -e '^\./ProgramData' \
    -e '^\./windows/' || true
}

# installed_as_user HOW BEFORE: the checks that every run must pass.
installed_as_user() {
  local how=$1 before=$2
  check "$wine_user, $how: the install ends with 0" test "$EXIT_CODE" = 0
  check "$wine_user, $how: the runtime is registered in the $bits-bit view" test "$(build_number)" = 16
  check "$wine_user, $how: the package is cached in the user's own profile" \
    cmp -s "$(cache_folder)/$cache_name/qrt1.8.0_51.msi" "$packages/runtime.msi"
  check "$wine_user, $how: the install flag is gone" test ! -e "$(cache_folder)/QUOR_INSTALL_FLAG"
  check "$wine_user, $how: the log names the user's own folder" \
    grep -qF "$(windows_profile)" "$(installer_log)"
  local made
  made=$(new_folders "$before")
  check "$wine_user, $how: no folder of another name was made" test -z "$made"
  [ -z "$made" ] || printf 'made: %s\n' "$made"
  check "$wine_user, $how: the profile is the only one with the installer's folders" \
    test "$(cd "$PREFIX/drive_c/users" && find . -maxdepth 4 -path '*/AppData/LocalLow/Kiv' | wc -l)" = 1
}

for entry in "${users[@]}"; do
  IFS='|' read -r name locale language <<<"$entry"
  as_user "$name" "$locale"

  use_fresh_prefix
  # Beside the prefix's drive, so that it goes with the prefix.
  before=$PREFIX/folders-before-the-run
  check "$wine_user: the prefix's profile has the user's name" test -d "$PREFIX/drive_c/users/$wine_user"
  folders >"$before"
  run_installer /s
  installed_as_user silent "$before"

  use_fresh_prefix
  before=$PREFIX/folders-before-the-run
  folders >"$before"
  start_installer
  ui press "${welcome[$language]}" "#1" >/dev/null
  ui press "${complete_page[$language]}" "#2" >/dev/null
  wait_installer
  installed_as_user interactive "$before"
done
finish
