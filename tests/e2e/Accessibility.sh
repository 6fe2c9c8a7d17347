#!/usr/bin/env bash
# The real program as a screen reader meets it: an AT-SPI client on a session bus of its own,
# beside an X server of its own, with accessibility switched on as a screen reader does it.
set -euo pipefail
# Without the tools there is nothing to try: 77 tells ctest that the test was skipped.
for tool in Xvfb xdotool dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skip: python3-pyatspi is not installed"; exit 77; }
if [ -z "${LETTRINO_PRIVATE_BUS:-}" ]; then
  LETTRINO_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
program="$(readlink -f "$1")"
source "$(dirname "$(readlink -f "$0")")/testlib.sh"
client="$(dirname "$(readlink -f "$0")")/accessibility_client.py"
work="$(mktemp -d)"
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
mkdir "$work/game"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

start_private_x "$work/display"

# The accessibility bus starts on demand, the test's own; a screen reader marks it enabled.
enable_private_accessibility

/usr/bin/python3 "$client" "$program" "$work/game"
