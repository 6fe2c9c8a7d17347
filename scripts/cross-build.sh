#!/usr/bin/env bash
# Builds the program for another architecture and runs its tests there, in a chroot of that
# architecture's Debian, as scripts/test-on-debian.sh does for a release:
#
#   scripts/cross-build.sh ARCH [RELEASE]    ARCH: a Debian architecture (i386, arm64, s390x, ...)
#                                            RELEASE: 12 (the default), 13, testing or a codename
#
# The chroot is made once with mmdebstrap and kept in LETTRINO_CROSS_CACHE (default
# /var/cache/lettrino/cross), outside the checkout; later runs reuse it, packages and all. It is
# a chroot of this machine's architecture with ARCH added, as Debian cross-builds its own
# packages: the cross compiler (crossbuild-essential-ARCH) and ARCH's development packages
# (Qt's, libjpeg's, GoogleTest's) beside Qt's own tools of this machine. What the build makes is
# ARCH's: the generators it runs and the tests run under qemu-user-static, through the kernel's
# binfmt_misc, registered here when it is not yet (with the F flag, so that the chroot needs no
# copy of the emulator). i386 goes through the emulator as well: a kernel may run no 32-bit
# programs of its own.
#
# Each run clones this checkout's HEAD into the chroot afresh, builds it with -Werror and its
# tests, and runs those that need nothing but Qt's offscreen platform. Left out: the end-to-end
# tests (an X server, window managers, a screen reader) and the desktop ones (the package, its
# install, Wayland), which test-on-debian.sh runs on each release. Run as root; the mounts it
# makes are taken down however it ends. LETTRINO_JOBS sets the build's jobs (default: nproc).
#
# Exit status: that of ctest; 1 when the build fails; 2 for wrong use or a chroot that could not
# be made or given its packages.
set -euo pipefail

usage() { echo "usage: $0 ARCH [12|13|testing|CODENAME]" >&2; exit 2; }
[ $# -ge 1 ] && [ $# -le 2 ] || usage
arch="$1"
case "$arch" in -* | "") usage ;; esac
case "${2:-12}" in
  12 | bookworm) suite=bookworm ;;
  13 | trixie) suite=trixie ;;
  -* | "") usage ;;
  *) suite="$2" ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root, to make the chroot and its mounts" >&2; exit 2; }

root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${LETTRINO_CROSS_CACHE:-/var/cache/lettrino/cross}"
chroot_dir="$cache/$suite-$arch"
mirror="${LETTRINO_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
log="$cache/$suite-$arch.log"
jobs="${LETTRINO_JOBS:-$(nproc)}"
say() { echo "cross-build $arch ($suite): $*"; }

# What the unit tests need to build and run, and no more: the tools of this machine, the
# libraries of ARCH.
packages=(build-essential cmake pkg-config python3 "crossbuild-essential-$arch" qt6-base-dev-tools
  fonts-dejavu-core fonts-noto-core)
for p in qt6-base-dev libjpeg62-turbo-dev libxcb1-dev libfontconfig-dev libgtest-dev libxcb-damage0-dev \
  zlib1g-dev; do
  packages+=("$p:$arch")
done

host_arch="$(dpkg --print-architecture)"
[ "$arch" != "$host_arch" ] || { echo "$0: $arch is this machine's own: use test.sh" >&2; exit 2; }

# The emulator, and the kernel told to run ARCH's programs by it.
case "$arch" in
  i386) qemu_arch=i386 ;; arm64) qemu_arch=aarch64 ;; armhf | armel) qemu_arch=arm ;;
  ppc64el) qemu_arch=ppc64le ;; *) qemu_arch="$arch" ;;
esac
if ! [ -x "/usr/bin/qemu-$qemu_arch-static" ]; then
  say "installing qemu-user-static"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends qemu-user-static >/dev/null
fi
binfmt=/proc/sys/fs/binfmt_misc
[ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
if ! [ -e "$binfmt/qemu-$qemu_arch" ]; then
  conf="/usr/lib/binfmt.d/qemu-$qemu_arch.conf"
  if [ -f "$conf" ]; then
    entry="$(cat "$conf")"
  elif [ "$qemu_arch" = i386 ]; then
    # Not shipped for an x86-64 machine, which is thought to run these itself: the magic and
    # mask of a 32-bit x86 program, as qemu's own binfmt script gives them.
    entry=':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    entry+=':\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff::'
  else
    say "no binfmt entry for qemu-$qemu_arch ($conf)"
    exit 2
  fi
  # Its name, magic and mask, with the static emulator itself as interpreter; the F flag opens
  # that now, so that it serves inside the chroot too.
  echo "$entry" | awk -F: -v OFS=: -v qemu="/usr/bin/qemu-$qemu_arch-static" '{ $(NF - 1) = qemu; $NF = "F"; print }' \
    >"$binfmt/register"
fi

mounts=(proc sys dev dev/pts)
unmount_all() {
  local m
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    m="$chroot_dir/${mounts[i]}"
    ! mountpoint -q "$m" 2>/dev/null || umount -l "$m" || true
  done
}
unmount_all
trap unmount_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

if ! command -v mmdebstrap >/dev/null; then
  say "installing mmdebstrap"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi

# Made beside its place and moved there only when whole, with its packages, so that a run cut
# off while making it leaves nothing that a later run would take for a chroot.
if [ ! -d "$chroot_dir" ]; then
  mkdir -p "$cache"
  say "making a chroot in $chroot_dir"
  partial="$chroot_dir.partial"
  rm -rf "$partial"
  include="ca-certificates,git,$(IFS=,; echo "${packages[*]}")"
  options=()
  [ "$suite" = bookworm ] || [ "$suite" = trixie ] || options=(--aptopt='Acquire::Check-Valid-Until "false"')
  if ! mmdebstrap --variant=apt --architectures="$host_arch,$arch" --include="$include" "${options[@]}" \
    "$suite" "$partial" "$mirror" >"$log" 2>&1; then
    say "could not make the chroot, see $log"
    tail -n 5 "$log" >&2
    exit 2
  fi
  mv "$partial" "$chroot_dir"
fi

for m in "${mounts[@]}"; do
  mkdir -p "$chroot_dir/$m"
  mount --bind "/$m" "$chroot_dir/$m"
done
cp -L /etc/resolv.conf "$chroot_dir/etc/resolv.conf" 2>/dev/null || true

in_chroot() {
  chroot "$chroot_dir" env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin QT_QPA_PLATFORM=offscreen "$@"
}

work=/root/lettrino
rm -rf "${chroot_dir:?}$work"
git clone -q --no-hardlinks "$root" "$chroot_dir$work"

triplet="$(in_chroot dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)"
multiarch="$(in_chroot dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)"
say "$(in_chroot sh -c '. /etc/os-release; echo "$PRETTY_NAME"'), $(in_chroot "$triplet-g++" --version | head -n 1),"\
" Qt $(in_chroot dpkg-query -W -f='${Version}' "qt6-base-dev:$arch")"
say "build"
# The cross compiler, and CMake and pkg-config told where ARCH's libraries lie; Qt's tools
# (rcc) are this machine's own, as Qt's packages arrange.
if ! in_chroot env PKG_CONFIG_LIBDIR="/usr/lib/$multiarch/pkgconfig:/usr/share/pkgconfig" cmake -S "$work" -B "$work/build" \
  -DCMAKE_CXX_COMPILER="$triplet-g++" -DCMAKE_LIBRARY_ARCHITECTURE="$multiarch" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLETTRINO_WERROR=ON \
  -DBUILD_TESTING=ON -DLETTRINO_BENCH=OFF -DLETTRINO_FUZZ=OFF -DLETTRINO_SANITIZE=OFF >/dev/null ||
  ! in_chroot cmake --build "$work/build" -j"$jobs"; then
  say "the build failed"
  exit 1
fi
say "tests"
# Under the emulator each test takes many times as long: the timeout grows with it.
in_chroot bash -c 'cd "$1" && ctest --output-on-failure --no-tests=error -j"$2" --timeout 1500 -E "^(EndToEnd|Desktop)\."' \
  - "$work/build" "$jobs"
