#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build and test tools a Debian machine lacks: Debian 12,
# 13 or testing. No name is tied to one compiler's or one release's version: the clang runtime is
# the one that goes with the release's clang, whichever that is.
#
#   install-deps.sh          what the tests, the benchmarks and the fuzzer need (all of the below)
#   install-deps.sh --build  only what building, installing and packaging the game needs
#   install-deps.sh --run    what --build installs, and the font the game binds its design to
set -euo pipefail

# The game's build: its compiler, CMake, the libraries it links, zlib for the icon generator and
# `file`, with which cpack finds the programs whose libraries the package depends on.
build=(build-essential cmake pkg-config qt6-base-dev libjpeg62-turbo-dev libxcb1-dev libfontconfig-dev zlib1g-dev file)
case "${1:-}" in
  --build) packages=("${build[@]}") ;;
  --run) packages=("${build[@]}" fonts-dejavu-core) ;;
  "")
    packages=(
      "${build[@]}"
      libgtest-dev libbenchmark-dev libxcb-damage0-dev
      clang libclang-rt-dev
      fonts-dejavu-core fonts-noto-core
      xvfb xauth xdotool x11-utils x11-xserver-utils
      dpkg-dev man-db desktop-file-utils appstream lintian devscripts weston qt6-wayland faketime
      xfwm4 openbox wmctrl
      at-spi2-core python3-pyatspi dbus orca
    ) ;;
  *) echo "usage: $0 [--build | --run]" >&2; exit 2 ;;
esac

# The releases whose package names are known here: 12 and 13 by number, testing and unstable
# by having none.
release="$( . /etc/os-release 2>/dev/null && echo "${ID:-}:${VERSION_ID:-}" || true)"
case "$release" in
  debian:12 | debian:13 | debian:) ;;
  *) echo "install-deps.sh: $(. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-this system}" || echo "this system") is not Debian 12, 13 or testing; trying the same package names" >&2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
