#!/usr/bin/env bash
# The 32-bit Wine environment: this kernel runs no 32-bit x86 code, so 32-bit Windows programs
# run in a Debian root whose Wine starts its 32-bit loader through the user-mode emulator
# (the 64-bit half and the wine server stay native).
#
#   x86-root.sh setup            builds the root once per machine (idempotent; rebuilt when
#                                its version stamp changes)
#   x86-root.sh run CMD [ARGS]   runs CMD inside the root, in the current folder, with the
#                                checkout (and /tmp) mounted at the same paths inside and out
#
# The root lives in a machine-wide place ($QRT_X86_ROOT, default /var/cache/qrt/x86-root), so
# every clone on the machine shares it.
set -euo pipefail
root_dir=${QRT_X86_ROOT:-/var/cache/qrt/x86-root}
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mirror=${QRT_DEBIAN_MIRROR:-http://deb.debian.org/debian}
# Change the stamp whenever the list of packages or the set-up steps change.
stamp="qrt-x86-root 1: trixie, wine 10 (wine32 through qemu-i386), xvfb, fonts, python3"
packages=(
  wine wine64 wine32:i386 libwine:i386 qemu-user
  xvfb xauth x11-apps imagemagick python3 procps psmisc
  fonts-liberation fonts-ipafont-gothic fonts-wqy-microhei
)

sudo_cmd() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# mount_once TYPE_OR_BIND SOURCE TARGET: mounts unless TARGET is already a mount point that
# shows SOURCE. A bind mount outlives its source folder: a checkout deleted and cloned again at
# the same path leaves the old, deleted folder mounted at TARGET, so a bind mount whose folder
# is not SOURCE itself is replaced.
mount_once() {
  local kind=$1 source=$2 target=$3
  sudo_cmd mkdir -p "$target"
  if mountpoint -q "$target"; then
    [ "$kind" != bind ] && return 0
    [ "$(stat -c %d:%i "$source")" = "$(stat -c %d:%i "$target")" ] && return 0
    echo "x86-root: $target showed another folder than $source; mounting it again" >&2
    sudo_cmd umount -l "$target"
  fi
  if [ "$kind" = bind ]; then sudo_cmd mount --bind "$source" "$target"
  else sudo_cmd mount -t "$kind" "$source" "$target"; fi
}

mount_system() {
  local r=$1
  mount_once proc proc "$r/proc"
  mount_once sysfs sys "$r/sys"
  mount_once bind /dev "$r/dev"
  mount_once bind /dev/pts "$r/dev/pts"
  mount_once tmpfs tmpfs "$r/dev/shm"
}

# unmount_deleted ROOT: lets go of the mounts below ROOT whose source folder was deleted
# (checkouts removed since they were last run here).
unmount_deleted() {
  local r=$1 m
  for m in $(awk -v r="$r" '$4 ~ /\/\/deleted$/ && $5 ~ "^"r"/" {print $5}' /proc/self/mountinfo |
             sort -r); do
    sudo_cmd umount -l "$m" 2>/dev/null || true
  done
}

unmount_all() {
  local r=$1 m
  # Deepest first.
  for m in $(awk -v r="$r" '$2 ~ "^"r"/" {print $2}' /proc/mounts | sort -r); do
    sudo_cmd umount -l "$m" 2>/dev/null || true
  done
}

build_root() {
  local work=$root_dir.new
  echo "x86-root: building the 32-bit Wine root in $root_dir (several minutes, about 4 GB)"
  unmount_all "$work"
  sudo_cmd rm -rf "$work"
  sudo_cmd mkdir -p "$(dirname "$work")"
  sudo_cmd debootstrap --variant=minbase trixie "$work" "$mirror" >/dev/null
  mount_system "$work"
  sudo_cmd chroot "$work" dpkg --add-architecture i386
  sudo_cmd chroot "$work" apt-get update -q >/dev/null
  sudo_cmd chroot "$work" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${packages[@]}" >/dev/null
  # Trixie's Wine has no preloader: its 32-bit loader is the only 32-bit Linux program it
  # starts, so that one program goes through the emulator.
  sudo_cmd chroot "$work" dpkg-divert --local --rename --divert /usr/lib/wine/wine.i386-elf \
    --add /usr/lib/wine/wine >/dev/null
  printf '#!/bin/sh\nexec /usr/bin/qemu-i386 -0 "$0" /usr/lib/wine/wine.i386-elf "$@"\n' |
    sudo_cmd tee "$work/usr/lib/wine/wine" >/dev/null
  sudo_cmd chmod 755 "$work/usr/lib/wine/wine"
  sudo_cmd chroot "$work" apt-get clean
  unmount_all "$work"
  echo "$stamp" | sudo_cmd tee "$work/.qrt-stamp" >/dev/null
  unmount_all "$root_dir"
  sudo_cmd rm -rf "$root_dir"
  sudo_cmd mv "$work" "$root_dir"
  echo "x86-root: ready"
}

setup() {
  [ "$(cat "$root_dir/.qrt-stamp" 2>/dev/null)" = "$stamp" ] && return 0
  sudo_cmd mkdir -p "$(dirname "$root_dir")"
  # One builder at a time; a second caller waits and then finds the root ready.
  (
    flock 9
    [ "$(cat "$root_dir/.qrt-stamp" 2>/dev/null)" = "$stamp" ] || build_root
  ) 9>"$(dirname "$root_dir")/x86-root.lock"
}

run() {
  setup
  # Tests run side by side: one caller at a time checks and changes the mounts.
  (
    flock 9
    unmount_deleted "$root_dir"
    mount_system "$root_dir"
    mount_once bind "$checkout" "$root_dir$checkout"
    mount_once bind /tmp "$root_dir/tmp"
    # The tests' certificate authority (scripts/test-ca.sh) and the trust store that holds it,
    # for the tests' HTTPS server and for Wine's certificate checks inside the root.
    local shared
    for shared in /etc/ssl/certs /usr/local/share/qrt-test-ca; do
      if [ -d "$shared" ]; then mount_once bind "$shared" "$root_dir$shared"; fi
    done
  ) 9>"$(dirname "$root_dir")/x86-root.mount.lock"
  # The caller's environment passes through (the tests' settings); the root's own programs
  # come first on the path. A folder outside the mounts starts in the checkout.
  local here=$PWD
  case "$here/" in "$checkout"/*|/tmp/*) ;; *) here=$checkout ;; esac
  sudo_cmd chroot "$root_dir" /usr/bin/env PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
    /bin/sh -c 'cd "$1" && shift && exec "$@"' sh "$here" "$@"
}

case "${1:-}" in
  setup) setup ;;
  run) shift; [ $# -ge 1 ] || { echo "usage: x86-root.sh run CMD [ARGS...]" >&2; exit 2; }; run "$@" ;;
  *) echo "usage: x86-root.sh setup | run CMD [ARGS...]" >&2; exit 2 ;;
esac
