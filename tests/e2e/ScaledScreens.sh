#!/usr/bin/env bash
# The real program on an X server whose desktop scales by 2 and by 1.5 (Xft.dpi 192 and 144)
# and under QT_SCALE_FACTOR=2: its window is the design at that many device pixels, in its
# place; scaled back down it shows what the window shows at 1; clicks at the scaled places of
# "Neues Spiel" and "Ende" reach them.
#   ScaledScreens.sh <program> <window_shot probe>
set -euo pipefail
program="$(readlink -f "$1")" shot="$(readlink -f "$2")"
work="$(mktemp -d)"
xvfb=""
trap 'kill "${pid:-}" 2>/dev/null || true; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI
mkdir "$work/game"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
source "$(dirname "$(readlink -f "$0")")/../support/testlib.sh"

start_private_x "$work/display" 2000x1400x24

window_or_end() {
  window="$(xdotool search --onlyvisible --name '^Lettrino$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] || program_ended
}

# Starts the program with the environment given and waits for its window to be drawn.
start() {
  (cd "$work/game" && exec env "$@" "$program") >"$work/out" 2>&1 &
  pid=$!
  window=""
  wait_until 60 window_or_end || true
  [ -n "$window" ] || { tail -n 5 "$work/out"; fail "no window ($*)"; }
  sleep 1
}

geometry() {
  local info
  info="$(xwininfo -id "$window")"
  width="$(awk '/Width:/ {print $2}' <<<"$info")"
  height="$(awk '/Height:/ {print $2}' <<<"$info")"
  left="$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")"
  top="$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")"
}

# Rounds the product of a logical coordinate and the scale, as Qt does.
device() { awk -v v="$1" -v s="$2" 'BEGIN { printf "%d", v * s + 0.5 }'; }

ended_with_zero() {
  wait_until 30 program_ended || { kill "$pid"; fail "$1: Ende did not end the program"; }
  local code=0
  wait "$pid" || code=$?
  pid=""
  [ "$code" -eq 0 ] || fail "$1: ended with $code"
}

echo "Xft.dpi: 96" | xrdb -merge
start
geometry
[ "$width x $height" = "658 x 394" ] || fail "at 1 the window is $width x $height"
"$shot" grab "$window" "$work/one.png" || fail "no picture of the window at 1"
xdotool mousemove --window "$window" 547 372 click 1
ended_with_zero "at 1"

check() {
  local what="$1" scale="$2" dpi="$3"
  shift 3
  echo "Xft.dpi: $dpi" | xrdb -merge
  start "$@"
  geometry
  local want_width want_height
  want_width="$(device 658 "$scale")" want_height="$(device 394 "$scale")"
  [ "$width x $height" = "$want_width x $want_height" ] || fail "$what: the window is $width x $height, not $want_width x $want_height"
  [ "$left,$top" = "$(device 136 "$scale"),$(device 148 "$scale")" ] || fail "$what: the window is at $left,$top"
  "$shot" grab "$window" "$work/scaled.png" || fail "$what: no picture of the window"
  local difference
  difference="$("$shot" compare "$work/scaled.png" "$work/one.png")"
  awk -v d="$difference" 'BEGIN { exit !(d < 5) }' || fail "$what: scaled down it differs from the window at 1 by $difference"
  echo "ok: $what: $width x $height at $left,$top; scaled down $difference from the window at 1"
  # "Neues Spiel" deals a row of tiles onto the window; then "Ende" ends it.
  xdotool mousemove --window "$window" "$(device 149 "$scale")" "$(device 372 "$scale")" click 1
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "$what: Neues Spiel ended the program"
  "$shot" grab "$window" "$work/dealt.png" || fail "$what: no picture of the window after the deal"
  local dealt
  dealt="$("$shot" compare "$work/dealt.png" "$work/scaled.png")"
  awk -v d="$dealt" 'BEGIN { exit !(d > 1) }' || fail "$what: Neues Spiel dealt nothing that shows ($dealt)"
  xdotool mousemove --window "$window" "$(device 547 "$scale")" "$(device 372 "$scale")" click 1
  ended_with_zero "$what"
  echo "ok: $what: Neues Spiel and Ende are hit where they are drawn"
}

check "Xft.dpi 192" 2 192
check "Xft.dpi 144" 1.5 144
check "QT_SCALE_FACTOR=2" 2 96 QT_SCALE_FACTOR=2
