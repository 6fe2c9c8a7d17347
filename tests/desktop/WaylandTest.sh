#!/usr/bin/env bash
# The program on Wayland: under a headless weston it makes its window with the caption
# "Lettrino" and the menu entry's name as its id, and runs until it is told to end; on an
# output scaled by 2 it draws its window in buffers of twice the size, at buffer scale 2.
#   WaylandTest.sh <program> <id>
set -euo pipefail
program="$(readlink -f "$1")" id="$2"
work="$(mktemp -d)"
trap 'kill "${pid:-}" "${weston:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$(readlink -f "$0")")/../support/testlib.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# libwayland's protocol log names an object by its interface and number: wl_surface@3 in 1.21
# (Debian 12), wl_surface#3 in 1.23 (Debian 13); each pattern here takes both.
# Drawn once a buffer is attached to a surface after the compositor configured the window.
drawn() { grep -q 'wl_surface[@#][0-9]*\.attach(wl_buffer' "$work/protocol" 2>/dev/null; }

start_weston() {
  socket="lettrino-$$-$RANDOM"
  weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --scale="$1" >"$work/weston.log" 2>&1 &
  weston=$!
  wait_until 10 test -S "$XDG_RUNTIME_DIR/$socket" || { cat "$work/weston.log"; fail "weston did not start"; }
}

stop_weston() {
  kill "$weston" 2>/dev/null || true
  wait "$weston" 2>/dev/null || true
  weston=""
}

# Only a Wayland display is named: the program takes it without being told which system it is.
# The last program's log goes first: the shell in the background empties the file only when it
# gets to it, and until then the log read here would be the last program's.
start_program() {
  rm -f "$work/protocol"
  (cd "$work" && WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client exec "$program") >"$work/out" 2>"$work/protocol" &
  pid=$!
  wait_until 10 drawn || true
}

end_program() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

start_weston 1
start_program
grep -q 'xdg_toplevel[@#][0-9]*\.set_title("Lettrino")' "$work/protocol" ||
  { tail -n 20 "$work/protocol"; fail "no toplevel window with the caption Lettrino"; }
grep -q "xdg_toplevel[@#][0-9]*\.set_app_id(\"$id\")" "$work/protocol" || fail "app id is not $id"
grep -q 'xdg_surface[@#][0-9]*\.configure' "$work/protocol" || fail "the compositor never configured the window"
grep -q 'wl_surface[@#][0-9]*\.attach(wl_buffer' "$work/protocol" || fail "the window is never drawn"
echo "ok: window \"Lettrino\" with the app id $id"
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself: $(grep -v '^\[' "$work/protocol" | tail -n 5)"
end_program
echo "ok: runs until it is told to end"
stop_weston

# The widest buffer the program made, as "width height": the window with Qt's own frame.
widest_buffer() {
  sed -n 's/.*wl_shm_pool[@#][0-9]*\.create_buffer(new id wl_buffer[@#][0-9]*, [0-9]*, \([0-9]*\), \([0-9]*\),.*/\1 \2/p' \
    "$work/protocol" | sort -n | tail -n 1
}

# The first frame may be drawn before the compositor has said which output the window is on.
scaled() { grep -q 'wl_surface[@#][0-9]*\.set_buffer_scale(2)' "$work/protocol" 2>/dev/null; }
wide_buffer() { [ "$(widest_buffer | cut -d' ' -f1)" -ge 1316 ] 2>/dev/null; }
start_weston 2
start_program
drawn || { tail -n 20 "$work/protocol"; fail "at scale 2 the window is never drawn"; }
wait_until 15 scaled || fail "at scale 2 no surface has buffer scale 2"
wait_until 15 wide_buffer || true
read -r buffer_width buffer_height <<<"$(widest_buffer)"
# The client area at twice its 658 x 394, and a frame of at most 40 logical pixels around it.
[ "${buffer_width:-0}" -ge 1316 ] && [ "${buffer_width:-0}" -le 1396 ] && [ "${buffer_height:-0}" -ge 788 ] &&
  [ "${buffer_height:-0}" -le 868 ] || fail "at scale 2 the window's buffer is ${buffer_width:-?} x ${buffer_height:-?}"
kill -0 "$pid" 2>/dev/null || fail "at scale 2 the program ended by itself"
end_program
echo "ok: at scale 2 the window is drawn at buffer scale 2 in a buffer of $buffer_width x $buffer_height"
