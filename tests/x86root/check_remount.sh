#!/usr/bin/env bash
# The 32-bit root must show a checkout that was deleted and cloned again at the same path, not
# the deleted folder its earlier run mounted (every 32-bit test would then find no build).
#   check_remount.sh X86_ROOT_SCRIPT
set -euo pipefail
script=$1
root_dir=${QRT_X86_ROOT:-/var/cache/qrt/x86-root}
# Outside /tmp, which the root mounts as a whole.
base=$(mktemp -d /var/tmp/qrt-remount.XXXXXX)
checkout=$base/checkout
cleanup() {
  umount -l "$root_dir$checkout" 2>/dev/null || true
  rm -rf "$base"
  rmdir "$root_dir$checkout" "$root_dir$base" 2>/dev/null || true
}
trap cleanup EXIT

# make_checkout MARKER: a checkout holding the root script and a marker file.
make_checkout() {
  rm -rf "$checkout"
  mkdir -p "$checkout/scripts"
  cp "$script" "$checkout/scripts/x86-root.sh"
  echo "$1" > "$checkout/marker"
}

# expect_marker WHAT: the root, entered from the checkout, shows WHAT in the marker file.
expect_marker() {
  local seen
  seen=$(cd "$checkout" && bash scripts/x86-root.sh run cat marker)
  if [ "$seen" != "$1" ]; then
    echo "FAIL: the root showed '$seen' in the checkout, expected '$1'" >&2
    exit 1
  fi
}

make_checkout first
expect_marker first
# Deleted and made again at the same path.
make_checkout second
expect_marker second
# Moved away, with a new one in its place: the old folder still exists but is not the checkout.
mv "$checkout" "$base/moved"
make_checkout third
expect_marker third
echo "PASS: the root follows a checkout made again at the same path"
