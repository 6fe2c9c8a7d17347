#!/usr/bin/env bash
# The program on Wayland: under a headless weston it makes its window with the caption
# "Lettrino" and the menu entry's name as its id, and runs until it is told to end.
#   WaylandTest.sh <program> <id>
set -euo pipefail
program="$(readlink -f "$1")" id="$2"
work="$(mktemp -d)"
trap 'kill "${pid:-}" "${weston:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$(readlink -f "$0")")/../support/testlib.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

socket="lettrino-$$-$RANDOM"
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
weston=$!
wait_until 10 test -S "$XDG_RUNTIME_DIR/$socket" || { cat "$work/weston.log"; fail "weston did not start"; }

# Only a Wayland display is named: the program takes it without being told which system it is.
(cd "$work" && WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client exec "$program") >"$work/out" 2>"$work/protocol" &
pid=$!
# Drawn once a buffer is attached to a surface after the compositor configured the window.
drawn() { grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/protocol" 2>/dev/null; }
wait_until 10 drawn || true
grep -q 'xdg_toplevel@[0-9]*\.set_title("Lettrino")' "$work/protocol" ||
  { tail -n 20 "$work/protocol"; fail "no toplevel window with the caption Lettrino"; }
grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$id\")" "$work/protocol" || fail "app id is not $id"
grep -q 'xdg_surface@[0-9]*\.configure' "$work/protocol" || fail "the compositor never configured the window"
grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/protocol" || fail "the window is never drawn"
echo "ok: window \"Lettrino\" with the app id $id"
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself: $(grep -v '^\[' "$work/protocol" | tail -n 5)"
kill -TERM "$pid"
wait "$pid" || true
pid=""
echo "ok: runs until it is told to end"
