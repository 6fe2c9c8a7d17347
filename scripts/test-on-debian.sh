#!/usr/bin/env bash
# Runs the test command in a minimal chroot of another Debian release, made from the same
# package archive that apt uses here:
#
#   scripts/test-on-debian.sh RELEASE [test.sh options]     RELEASE: 12, 13, testing (or a codename)
#
# The chroot is made once with mmdebstrap and kept in LETTRINO_CHROOT_CACHE (default
# /var/cache/lettrino/chroots), outside the checkout; later runs reuse it, packages and all.
# Each run clones this checkout's HEAD into it afresh and runs ./test.sh there, as the README
# says, with the options given (for example --plain). Run as root; the mounts it makes are
# taken down however it ends.
#
# Exit status: that of the test command; 2 for wrong use or a chroot that could not be made;
# 3 when the release's packages cannot be installed because its archive is in the middle of a
# change (only a rolling release such as testing can be; one line says so).
set -euo pipefail

usage() { echo "usage: $0 12|13|testing|CODENAME [test.sh options]" >&2; exit 2; }
[ $# -ge 1 ] || usage
case "$1" in
  12 | bookworm) suite=bookworm ;;
  13 | trixie) suite=trixie ;;
  testing | unstable | sid) suite="$1" ;;
  -* | "") usage ;;
  *) suite="$1" ;;
esac
shift
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root, to make the chroot and its mounts" >&2; exit 2; }

root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${LETTRINO_CHROOT_CACHE:-/var/cache/lettrino/chroots}"
chroot_dir="$cache/$suite"
mirror="${LETTRINO_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
log="$cache/$suite.log"
say() { echo "test-on-debian $suite: $*"; }

mounts=(proc sys dev dev/pts tmp/.X11-unix)
unmount_all() {
  local m
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    m="$chroot_dir/${mounts[i]}"
    ! mountpoint -q "$m" 2>/dev/null || umount -l "$m" || true
  done
}
# A run that was killed outright leaves its mounts: take them down first, and at every end.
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

# The chroot is made in a folder beside its place and moved there only when whole, so that a run
# cut off while making it leaves nothing that a later run would take for a chroot.
make_chroot() {
  local partial="$chroot_dir.partial" options=()
  [ -z "${1:-}" ] || options=(--aptopt='Acquire::Check-Valid-Until "false"')
  rm -rf "$partial"
  mmdebstrap --variant=apt --include=ca-certificates,git,sudo "${options[@]}" \
    "$suite" "$partial" "$mirror" >"$log" 2>&1 || return 1
  mv "$partial" "$chroot_dir"
}
if [ ! -d "$chroot_dir" ]; then
  mkdir -p "$cache"
  say "making a minimal chroot in $chroot_dir"
  if ! make_chroot; then
    # An archive whose Release file has expired is still the archive: only a rolling release
    # lets it expire, as its mirror stops being refreshed, so say so and read it anyway.
    expired="$(grep -oE 'is (no longer valid|expired)[^)]*\)' "$log" | head -n 1 || true)"
    if [ -n "$expired" ]; then
      say "the archive's Release file $expired; reading it all the same"
      make_chroot valid-until-off || { say "could not make the chroot, see $log"; tail -n 5 "$log" >&2; exit 2; }
    else
      say "could not make the chroot, see $log"
      tail -n 5 "$log" >&2
      exit 2
    fi
  fi
fi

for m in "${mounts[@]}"; do
  mkdir -p "$chroot_dir/$m" "/$m"
  mount --bind "/$m" "$chroot_dir/$m"
done
cp -L /etc/resolv.conf "$chroot_dir/etc/resolv.conf" 2>/dev/null || true

in_chroot() {
  chroot "$chroot_dir" env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

work=/root/lettrino
rm -rf "${chroot_dir:?}$work"
git clone -q --no-hardlinks "$root" "$chroot_dir$work"

# The packages first, on their own, so that an archive in the middle of a change is told apart
# from a build or a test that fails.
if ! in_chroot "$work/scripts/install-deps.sh" >"$cache/$suite-install.log" 2>&1; then
  cat "$cache/$suite-install.log" >&2
  if [ "$suite" != bookworm ] && [ "$suite" != trixie ] &&
     grep -qE 'unmet dependencies|held broken packages|is not installable|not going to be installed|Depends: .* but' "$cache/$suite-install.log"; then
    say "its packages cannot be installed together now: the archive is in the middle of a change"
    exit 3
  fi
  say "installing the packages failed"
  exit 1
fi
say "$(in_chroot sh -c '. /etc/os-release; echo "$PRETTY_NAME"'), Qt $(in_chroot dpkg-query -W -f='${Version}' qt6-base-dev)"
in_chroot bash -c 'cd "$1" && shift && exec ./test.sh "$@"' - "$work" "$@"
