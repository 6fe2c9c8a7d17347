#!/usr/bin/env bash
# The real program on an X server whose desktop scales by 2 and by 1.5 (Xft.dpi 192 and 144)
# and under QT_SCALE_FACTOR=2: its window is the design at that many device pixels, in its
# place; scaled back down it shows what the window shows at 1; clicks at the scaled places of
# "Neues Spiel" and "Ende" reach them. A deal and two drags by the mouse save the same bytes
# as at 1, but for the random letters; the file saved at 1, loaded and saved again, comes back
# byte for byte, and a drag of a loaded tile saves what it saves at 1.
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
source "$(dirname "$(readlink -f "$0")")/testlib.sh"

start_private_x "$work/display" 2000x1400x24

# Starts the program with the environment given and waits for its window to be drawn.
start() {
  rm -f "$work/game/Lettrino.dat"
  (cd "$work/game" && exec env "$@" "$program") >"$work/out" 2>&1 &
  pid=$!
  wait_for_window || { tail -n 5 "$work/out"; fail "no window ($*)"; }
  sleep 1
}

# Rounds the product of a logical coordinate and the scale, as Qt does.
device() { awk -v v="$1" -v s="$2" 'BEGIN { printf "%d", v * s + 0.5 }'; }

# A click at the device place of a logical point of the window.
click_at() { xdotool mousemove --window "$window" "$(device "$1" "$scale")" "$(device "$2" "$scale")" click 1; }

# A click at the device place of the named button's middle.
click_button_at_scale() { click_at ${button_place[$1]}; }

# A drag as a hand makes it: the press at the logical point (x, y), four moves on the way to the
# point (dx, dy) further, and the release there.
#
# Where the tile ends, at any scale: the window's widget gets the device point divided by the
# scale and rounded to a whole logical point (a press at device x 202 at 1.5, logical 134.67,
# reaches the program as 135), and the tile moves by the point of the release less the point of
# the press. The device helper rounds half up, so at 1.5 the device point lies at most a third
# of a logical pixel past the logical one, and at 2 on it: rounded, either gives back the
# logical point. The tile moves by dx and dy exactly, at 1.5 also for the odd points and
# distances below, whose device places are not whole.
drag() {
  local x="$1" y="$2" dx="$3" dy="$4" step
  local steps=(mousemove --window "$window" "$(device "$x" "$scale")" "$(device "$y" "$scale")" mousedown 1)
  for step in 1 2 3 4; do
    steps+=(sleep 0.05 mousemove --window "$window" "$(device $((x + dx * step / 4)) "$scale")" "$(device $((y + dy * step / 4)) "$scale")")
  done
  xdotool "${steps[@]}" sleep 0.05 mouseup 1
}

saved_file() { stat -c %i "$work/game/Lettrino.dat" 2>/dev/null || echo none; }
saved_anew() { [ "$(saved_file)" != "$1" ]; }

# Clicks "Speichern", waits for the new file that it puts in the place of the old one (a file of
# its own, renamed over the name once written whole), and keeps a copy under the name given.
save_as() {
  local before
  before="$(saved_file)"
  click_button_at_scale Speichern
  wait_until 30 saved_anew "$before" || fail "$what: Speichern saved nothing"
  cp "$work/game/Lettrino.dat" "$1"
}

# One line for each tile record of the file: its Left,Top and Width x Height. Each of these is
# in the record as its name in a short string, then a type byte for an integer of 1, 2 or 4
# bytes (2, 3 or 4), then the integer, little-endian.
places() {
  perl -0777 -ne '
    my %form = ("\x02" => ["c", 1], "\x03" => ["s<", 2], "\x04" => ["l<", 4]);
    my @values;
    while (/(?:\x04Left|\x03Top|\x05Width|\x06Height)([\x02-\x04])/g) {
      my ($template, $size) = @{$form{$1}};
      push @values, unpack($template, substr($_, pos, $size));
      if (@values == 4) { printf "%d,%d %dx%d\n", @values; @values = (); }
    }' "$1"
}

# The file with each tile's letter made a "?": a dealt tile's caption stands in its record as
# the name "Caption" in a short string, then the string type byte 6, the length 1, the letter.
without_letters() { perl -0777 -pe 's/\x07Caption\x06\x01[A-Z]/\x07Caption\x06\x01?/g' "$1"; }
letters() { perl -0777 -ne 'print scalar(() = /\x07Caption\x06\x01[A-Z]/g)' "$1"; }

# The play, in logical points of the window, after "Neues Spiel" has dealt its row of twenty
# tiles, 30 by 30, at y 30 from x 30 on. Its files at 1 are those that the other scales must
# match.
play() {
  # The fourth tile, at 120,30, grabbed in its middle, goes to 261,203; "Neue Buchstaben"
  # deals a second row over the first, whose twelfth tile, at 360,30, goes to 131,277.
  drag 135 45 141 173
  click_button_at_scale "Neue Buchstaben"
  drag 375 45 -229 247
  save_as "$work/dealt.dat"
  places "$work/dealt.dat" >"$work/dealt.places"
  [ "$(wc -l <"$work/dealt.places")" -eq 40 ] && [ "$(letters "$work/dealt.dat")" -eq 40 ] \
    || fail "$what: saved $(wc -l <"$work/dealt.places") tiles with $(letters "$work/dealt.dat") letters, not 40"
  if [ "$scale" = 1 ]; then
    local i
    for i in $(seq 1 20) $(seq 1 20); do echo "$((30 * i)),30 30x30"; done \
      | sed -e '4s/.*/261,203 30x30/' -e '32s/.*/131,277 30x30/' >"$work/want.places"
    diff "$work/want.places" "$work/dealt.places" || fail "$what: the tiles were saved at other places"
    cp "$work/dealt.dat" "$work/dealt-1.dat"
    cp "$work/dealt.places" "$work/dealt-1.places"
  else
    diff "$work/dealt-1.places" "$work/dealt.places" || fail "$what: the tiles were saved at other places than at 1"
    cmp <(without_letters "$work/dealt-1.dat") <(without_letters "$work/dealt.dat") \
      || fail "$what: the deal and drags saved other bytes than at 1, letters aside"
  fi
  echo "ok: $what: a deal and two drags saved 40 tiles where the drags put them, as at 1"

  # The game saved at 1 loaded and saved again: every tile where it was. Then its fourth tile,
  # at 261,203, goes to 204,304.
  cp "$work/dealt-1.dat" "$work/game/Lettrino.dat"
  click_button_at_scale Laden
  save_as "$work/reloaded.dat"
  cmp "$work/dealt-1.dat" "$work/reloaded.dat" || fail "$what: the game saved at 1, loaded and saved, changed"
  drag 276 218 -57 101
  save_as "$work/moved.dat"
  if [ "$scale" = 1 ]; then
    sed -e '4s/.*/204,304 30x30/' "$work/dealt-1.places" >"$work/want.places"
    diff "$work/want.places" <(places "$work/moved.dat") || fail "$what: the loaded tile was saved at another place"
    cp "$work/moved.dat" "$work/moved-1.dat"
  else
    cmp "$work/moved-1.dat" "$work/moved.dat" || fail "$what: a drag of a loaded tile saved other bytes than at 1"
  fi
  echo "ok: $what: the game saved at 1 loads where it was, and a drag of a loaded tile saves as at 1"
}

ended_with_zero() {
  wait_until 30 program_ended || { kill "$pid"; fail "$1: Ende did not end the program"; }
  local code=0
  wait "$pid" || code=$?
  pid=""
  [ "$code" -eq 0 ] || fail "$1: ended with $code"
}

echo "Xft.dpi: 96" | xrdb -merge
start
client_geometry
[ "$width x $height" = "658 x 394" ] || fail "at 1 the window is $width x $height"
"$shot" grab "$window" "$work/one.png" || fail "no picture of the window at 1"
what="at 1" scale=1
click_button_at_scale "Neues Spiel"
play
click_button_at_scale Ende
ended_with_zero "at 1"

check() {
  local what="$1" scale="$2" dpi="$3"
  shift 3
  echo "Xft.dpi: $dpi" | xrdb -merge
  start "$@"
  client_geometry
  local want_width want_height
  want_width="$(device 658 "$scale")" want_height="$(device 394 "$scale")"
  [ "$width x $height" = "$want_width x $want_height" ] || fail "$what: the window is $width x $height, not $want_width x $want_height"
  [ "$client_x,$client_y" = "$(device 136 "$scale"),$(device 148 "$scale")" ] || fail "$what: the window is at $client_x,$client_y"
  "$shot" grab "$window" "$work/scaled.png" || fail "$what: no picture of the window"
  local difference
  difference="$("$shot" compare "$work/scaled.png" "$work/one.png")"
  awk -v d="$difference" 'BEGIN { exit !(d < 5) }' || fail "$what: scaled down it differs from the window at 1 by $difference"
  echo "ok: $what: $width x $height at $client_x,$client_y; scaled down $difference from the window at 1"
  # "Neues Spiel" deals a row of tiles onto the window; then "Ende" ends it.
  click_button_at_scale "Neues Spiel"
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "$what: Neues Spiel ended the program"
  "$shot" grab "$window" "$work/dealt.png" || fail "$what: no picture of the window after the deal"
  local dealt
  dealt="$("$shot" compare "$work/dealt.png" "$work/scaled.png")"
  awk -v d="$dealt" 'BEGIN { exit !(d > 1) }' || fail "$what: Neues Spiel dealt nothing that shows ($dealt)"
  play
  click_button_at_scale Ende
  ended_with_zero "$what"
  echo "ok: $what: Neues Spiel and Ende are hit where they are drawn"
}

check "Xft.dpi 192" 2 192
check "Xft.dpi 144" 1.5 144
check "QT_SCALE_FACTOR=2" 2 96 QT_SCALE_FACTOR=2
