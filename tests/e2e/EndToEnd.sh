#!/usr/bin/env bash
# The real program in a real X server: its window appears at its place and size, the keyboard
# reaches it, and each way of ending it ends it with exit code 0.
set -euo pipefail
program="$(readlink -f "$1")"
work="$(mktemp -d)"
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
unset QT_QPA_PLATFORM
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

start() {
  (cd "$work" && exec "$program") &
  pid=$!
  for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --name '^Lettrino$' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window"; exit 1; }
  sleep 0.5
}

expect_exit() {
  local what="$1" code
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $what did not end the program"; kill "$pid"; exit 1
  fi
  wait "$pid" && code=0 || code=$?
  [ "$code" -eq 0 ] || { echo "FAIL: $what ended with $code"; exit 1; }
  echo "ok: $what ends the program with 0"
}

start
geometry="$(xwininfo -id "$window")"
grep -q "Width: 658" <<<"$geometry" || { echo "FAIL: width"; echo "$geometry"; exit 1; }
grep -q "Height: 394" <<<"$geometry" || { echo "FAIL: height"; echo "$geometry"; exit 1; }
grep -q "Absolute upper-left X:  136" <<<"$geometry" || { echo "FAIL: x"; echo "$geometry"; exit 1; }
grep -q "Absolute upper-left Y:  148" <<<"$geometry" || { echo "FAIL: y"; echo "$geometry"; exit 1; }
echo "ok: window at 136,148, client 658 x 394"
# "Ende" holds the focus right after start.
xdotool windowfocus --sync "$window" key Return
expect_exit "Enter right after start"

start
xdotool windowfocus --sync "$window" key alt+F4
expect_exit "Alt+F4"

start
# A click on "Neues Spiel", then on "Ende" (its centre at 547, 372 in the window).
xdotool mousemove --window "$window" 149 372 click 1
sleep 0.3
kill -0 "$pid" || { echo "FAIL: Neues Spiel ended the program"; exit 1; }
xdotool mousemove --window "$window" 547 372 click 1
expect_exit "Ende"
