#!/usr/bin/env bash
# Installs the Debian packages the project needs, trusts the tests' certificate authority, makes
# the tests' code-signing certificate (scripts/test-codesign.sh) and builds the 32-bit Wine root
# (scripts/x86-root.sh); does nothing when all is in place.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev googletest locales
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools
  wine wine64 wixl msitools faketime osslsigncode
  xvfb xauth x11-apps imagemagick
  openssl ca-certificates python3 debootstrap
  nodejs node-acorn chromium chromium-driver
  # Fonts of the wizard's languages under Wine: Latin, Japanese, Chinese and Korean.
  fonts-liberation fonts-ipafont-gothic fonts-wqy-microhei
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
# HTTPS tests talk to localhost through the tests' own certificate authority.
"$(dirname "$0")/test-ca.sh"
# The tests' installers are signed by the tests' own code-signing authority.
"$(dirname "$0")/test-codesign.sh"
# The 32-bit installer runs in a 32-bit Wine root, built once per machine.
"$(dirname "$0")/x86-root.sh" setup
