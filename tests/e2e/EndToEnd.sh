#!/usr/bin/env bash
# The real program in a real X server, first with no window manager and then under each of
# xfwm4 and openbox that is installed: its window appears at its place and size, keeps that
# size whatever is asked of it, the keyboard reaches it, a failure box stays above it and keeps
# the keyboard until dismissed, and each way of ending it ends it with exit code 0, saving
# nothing.
set -euo pipefail
# A session bus of its own, so that nothing started on one outlives the test.
if [ -z "${LETTRINO_PRIVATE_BUS:-}" ] && command -v dbus-run-session >/dev/null; then
  LETTRINO_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
program="$(readlink -f "$1")"
work="$(mktemp -d)"
xvfb=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A save file that takes seconds to load: long enough for the progress box.
python3 "$(dirname "$(readlink -f "$0")")/../support/savefile.py" tiles "$work/big.dat" 100000
unset QT_QPA_PLATFORM
mkdir "$work/game"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

source "$(dirname "$(readlink -f "$0")")/testlib.sh"

# A server of its own on a display number that it picks itself.
start_x() { start_private_x "$work/display"; }

# Starts the program in its game folder, with the save file given there, or with none.
start() {
  rm -f "$work/game/Lettrino.dat"
  [ -z "${1:-}" ] || cp "$1" "$work/game/Lettrino.dat"
  (cd "$work/game" && exec "$program") &
  pid=$!
  if ! wait_for_window; then
    xdpyinfo >/dev/null 2>&1 && echo "the X server on $DISPLAY answers" || echo "the X server on $DISPLAY is gone"
    fail "no window"
  fi
  sleep 0.7
}

expect_exit() {
  local what="$1" code
  if ! wait_until 30 program_ended; then
    kill "$pid"; fail "$what did not end the program"
  fi
  wait "$pid" && code=0 || code=$?
  [ "$code" -eq 0 ] || fail "$what ended with $code"
  [ ! -e "$work/game/Lettrino.dat" ] || fail "$what saved the game"
  echo "ok: $what ends the program with 0 and saves nothing"
}

expect_running() {
  sleep 0.4
  kill -0 "$pid" 2>/dev/null || fail "$1 ended the program"
}

# The outer frame, from the extents that the window manager puts on the window.
frame_geometry() {
  client_geometry
  local extents
  extents="$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')"
  [ -n "$extents" ] || fail "the window manager gave no frame extents"
  IFS=, read -r left right top bottom <<<"$extents"
  frame_x=$((client_x - left))
  frame_y=$((client_y - top))
  frame_width=$((width + left + right))
  frame_height=$((height + top + bottom))
}

expect_size() {
  client_geometry
  [ "$width" = 658 ] && [ "$height" = 394 ] || fail "$1: client area is ${width} x ${height}"
}

# The failure box: a second top-level window of the program.
failure_box() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$w" != "$window" ] && [ -n "$(xprop -id "$w" WM_STATE 2>/dev/null | grep Normal)" ] && { echo "$w"; return; }
  done
  true
}

box_shown() { box="$(failure_box)"; [ -n "$box" ]; }
box_gone() { [ -z "$(failure_box)" ]; }

stacked_above() {
  local order
  order="$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ' ' | tr ',' '\n')"
  local upper lower
  upper="$(printf '0x%x' "$1")"
  lower="$(printf '0x%x' "$2")"
  awk -v u="$upper" -v l="$lower" '$0 == l {sl = NR} $0 == u {su = NR} END {exit !(su > sl && sl > 0)}' <<<"$order"
}

# --- no window manager: the client area is where the frame would be
start_x
start
client_geometry
[ "$width" = 658 ] && [ "$height" = 394 ] && [ "$client_x" = 136 ] && [ "$client_y" = 148 ] \
  || fail "window at $client_x,$client_y, $width x $height"
echo "ok: window at 136,148, client 658 x 394"
# "Ende" holds the focus right after start.
xdotool windowfocus --sync "$window" key Return
expect_exit "Enter right after start"

start
xdotool windowfocus --sync "$window" key alt+F4
expect_exit "Alt+F4"

start
# A click on "Neues Spiel", then on "Ende".
click_button "Neues Spiel"
expect_running "Neues Spiel"
click_button Ende
expect_exit "Ende"
stop_x

# --- under real window managers
# Where each one's default theme puts the close box: from the frame's top-right corner, left
# and down to the box's centre.
declare -A close_left=([xfwm4]=16 [openbox]=11)
declare -A close_down=([xfwm4]=15 [openbox]=10)

for manager in xfwm4 openbox; do
  if ! command -v "$manager" >/dev/null || ! command -v wmctrl >/dev/null; then
    echo "skip: $manager or wmctrl is not installed"
    continue
  fi
  start_x
  start_wm "$manager"

  start
  frame_geometry
  [ "$frame_x" = 136 ] && [ "$frame_y" = 148 ] || fail "$manager: frame at $frame_x,$frame_y"
  expect_size "$manager"
  echo "ok: $manager: frame at 136,148, client 658 x 394"

  props="$(xprop -id "$window")"
  grep -q '_NET_WM_ICON(CARDINAL) = .*Icon (32 x 32)' <<<"$props" || fail "$manager: no 32 x 32 icon"
  ! grep -q '_NET_WM_STATE_SKIP_TASKBAR' <<<"$props" || fail "$manager: kept off the taskbar"
  ! grep -q '^WM_TRANSIENT_FOR' <<<"$props" || fail "$manager: transient, so kept off the taskbar"
  grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL$' <<<"$props" || fail "$manager: not a normal window"
  # Moved and closed, never sized; no window menu.
  grep -q '_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0xa, 0x0, 0x0' <<<"$props" || fail "$manager: frame hints"
  actions="$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)"
  for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    ! grep -q "_NET_WM_ACTION_$action" <<<"$actions" || fail "$manager allows $action"
  done
  grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "$manager does not allow closing"
  echo "ok: $manager: icon, taskbar entry, closed but never resized or maximised"

  # Whatever is asked, the window keeps its size.
  xdotool windowsize "$window" 800 600
  sleep 0.5
  expect_size "$manager: after a resize request"
  wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
  sleep 0.5
  expect_size "$manager: after a maximise request"
  ! xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED || fail "$manager: maximised"
  frame_geometry
  xdotool mousemove $((frame_x + frame_width - 1)) $((frame_y + frame_height - 1)) mousedown 1 \
    mousemove $((frame_x + frame_width + 100)) $((frame_y + frame_height + 80)) mouseup 1
  sleep 0.5
  expect_size "$manager: after dragging the frame's corner"
  frame_geometry
  [ "$frame_x" = 136 ] && [ "$frame_y" = 148 ] || fail "$manager: moved to $frame_x,$frame_y"
  echo "ok: $manager: resize, maximise and a corner drag leave it at 658 x 394"

  # "Laden" without a save file fails; the box stays above and keeps the keyboard.
  click_button Laden
  box=""
  wait_until 20 box_shown || fail "$manager: no failure box"
  sleep 0.5
  stacked_above "$box" "$window" || fail "$manager: failure box below the window"
  [ "$(xdotool getactivewindow)" = "$box" ] || fail "$manager: failure box is not active"
  # A click on "Ende" reaches neither the window nor the keyboard's owner.
  click_button Ende
  expect_running "$manager: Ende under the failure box"
  [ "$(failure_box)" = "$box" ] || fail "$manager: failure box gone after a click on the window"
  # Raised by another program, and activated as a taskbar does it.
  for request in windowraise windowactivate; do
    xdotool "$request" "$window" 2>/dev/null || true
    sleep 0.3
    stacked_above "$box" "$window" || fail "$manager: failure box went below the window on $request"
    [ "$(xdotool getactivewindow)" = "$box" ] || fail "$manager: the window took the keyboard on $request"
  done
  xdotool key Return
  wait_until 10 box_gone || fail "$manager: Enter did not dismiss the failure box"
  expect_running "$manager: dismissing the failure box"
  echo "ok: $manager: the failure box stays above and keeps the keyboard until dismissed"
  click_button Ende
  expect_exit "$manager: Ende after the failure box"

  # A long "Laden": its progress box stands above the window, which keeps the activation and
  # the keyboard, so that a screen reader has no window to present anew when the box goes; the
  # window's keys reach the box, and Escape there cancels the load.
  start "$work/big.dat"
  click_button Laden
  box=""
  wait_until 60 box_shown || fail "$manager: no progress box"
  stacked_above "$box" "$window" || fail "$manager: progress box below the window"
  [ "$(xdotool getactivewindow)" = "$window" ] || fail "$manager: the progress box took the activation"
  xdotool key Escape
  wait_until 60 box_gone || fail "$manager: Escape did not end the load"
  [ "$(xdotool getactivewindow)" = "$window" ] || fail "$manager: the window is not active after the load"
  expect_running "$manager: a cancelled load"
  click_button Speichern
  saved_less() { [ "$(stat -c %s "$work/game/Lettrino.dat")" -lt "$(stat -c %s "$work/big.dat")" ]; }
  wait_until 30 saved_less || fail "$manager: Escape did not cancel the load"
  echo "ok: $manager: the progress box leaves the window active, and its Escape cancels the load"
  click_button Ende
  wait_until 30 program_ended || fail "$manager: Ende after a cancelled load did not end the program"
  wait "$pid" || fail "$manager: Ende after a cancelled load ended with $?"

  start
  click_button "Neues Spiel"
  expect_running "$manager: Neues Spiel"
  frame_geometry
  xdotool mousemove $((frame_x + frame_width - close_left[$manager])) $((frame_y + close_down[$manager])) click 1
  expect_exit "$manager: the close box"

  start
  click_button "Neues Spiel"
  expect_running "$manager: Neues Spiel"
  xdotool key alt+F4
  expect_exit "$manager: Alt+F4"
  stop_x
done
