#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build and test tools a Debian 12 machine lacks.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libjpeg62-turbo-dev libxcb1-dev libfontconfig-dev
  libgtest-dev libbenchmark-dev libxcb-damage0-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core fonts-noto-core
  xvfb xauth xdotool x11-utils x11-xserver-utils
  zlib1g-dev dpkg-dev file man-db desktop-file-utils appstream lintian weston qt6-wayland
  xfwm4 openbox wmctrl
  at-spi2-core python3-pyatspi dbus orca
)
if [ "${1:-}" = "--run" ]; then
  packages=(build-essential cmake pkg-config qt6-base-dev libjpeg62-turbo-dev libxcb1-dev libfontconfig-dev fonts-dejavu-core)
fi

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
