#!/usr/bin/env bash
# Without a display it can reach, X11 or Wayland, named or not, the program says so in one line
# on stderr and ends with exit code 1.
#   NoDisplayTest.sh <program>
set -euo pipefail
program="$(readlink -f "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$(readlink -f "$0")")/../support/testlib.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# No display at all, an X display that is not there, a Wayland socket that is not there.
for setting in "" "DISPLAY=:$((5000 + RANDOM % 1000))" "WAYLAND_DISPLAY=lettrino-none" \
  "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=lettrino-none"; do
  code=0
  (cd "$work" && env $setting "$program") >"$work/out" 2>"$work/err" || code=$?
  [ "$code" -eq 1 ] || fail "[$setting] ended with $code: $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "[$setting] stderr is not one line: $(cat "$work/err")"
  grep -q "Anzeige" "$work/err" || fail "[$setting] stderr: $(cat "$work/err")"
  echo "ok: [${setting:-no display}] $(cat "$work/err")"
done
