#!/usr/bin/env bash
# The real program ended in every way a desktop ends programs, each under an X server of its
# own: the display killed in each state (exit 1, one line on stderr, no crash and no sanitizer
# report), a file-size limit around "Speichern" (the failure box, the earlier file kept),
# SIGTERM during a save (exit as a close), a window manager's close during a long "Laden" and
# an "Ende" clicked before its box appeared (the program ends after it), a display of 8 bits
# (one line, exit 1), and screens too small for the designed place. Nothing may be left beside
# the save.
#   Ending.sh <program> [tiles]
# The long "Laden" and "Speichern" are of 100,000 tiles unless told otherwise: the sanitizer
# build, several times slower, takes fewer.
set -euo pipefail
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
work="$(mktemp -d)"
xvfb="" wm="" pid=""
cleanup() {
  for p in "$pid" "$wm" "$xvfb"; do [ -n "$p" ] && kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
source "$here/testlib.sh"
game="$work/game"

# A save of many tiles: its "Laden" and its "Speichern" take long enough to be caught at.
python3 "$here/../support/savefile.py" tiles "$work/big.dat" "${2:-100000}"

start_x() { start_private_x "$work/display" "${1:-1024x768x24}"; }
# Starts the program in a fresh game folder, holding the save file given, if any; a command
# given after it runs the program (a shell that lowers a limit first, say).
start() {
  rm -rf "$game"
  mkdir "$game"
  [ -z "${1:-}" ] || cp "$1" "$game/Lettrino.dat"
  shift || true
  (cd "$game" && exec "${@:-$program}") >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for_window || fail "no window; stderr: $(cat "$work/err")"
  sleep 0.5
}
neues_spiel() { click_button "Neues Spiel"; }
speichern() { click_button Speichern; }
laden() { click_button Laden; }
ende() { click_button Ende; }
box_shown() { [ -n "$(box)" ]; }
box_gone() { [ -z "$(box)" ]; }
# Clicks "Speichern" and, the moment the save has made its new file, runs the command given: a
# save of many tiles can be over within a few hundredths of a second of the click, before a look
# made after the click returns, so the watch begins before it, looking without pause.
during_save() {
  (
    watch_work
    until compgen -G "$game/.Lettrino.dat.*" >/dev/null; do
      working 20 || exit 1
    done
    "$@"
  ) &
  local watcher=$!
  speichern
  wait "$watcher"
}

# --- the display killed in each state
for state in idle box after-box laden drag speichern; do
  start_x
  case "$state" in
    idle) start ;;
    box|after-box)
      start
      laden # no save file: the failure box
      wait_while_working 20 box_shown || fail "$state: no failure box; $(why_not)"
      if [ "$state" = after-box ]; then
        xdotool key Return
        wait_while_working 10 box_gone || fail "$state: the failure box stays; $(why_not)"
      fi ;;
    laden)
      start "$work/big.dat"
      laden
      wait_while_working 60 box_shown || fail "laden: no progress box; $(why_not)" ;;
    drag)
      start
      neues_spiel
      sleep 0.5
      xdotool mousemove --window "$window" 45 45 mousedown 1 mousemove --window "$window" 80 120 ;;
    speichern)
      start "$work/big.dat"
      laden
      wait_while_working 60 box_shown || fail "speichern: no progress box while loading; $(why_not)"
      wait_while_working 60 box_gone || fail "speichern: the load did not end; $(why_not)"
      sleep 0.5
      during_save kill -9 "$xvfb" || fail "speichern: no save under way" ;;
  esac
  kill_x
  expect_end_saying "the display killed ($state)" 1 "Anzeige"
  if [ "$state" = speichern ]; then
    [ "$(ls -A "$game")" = Lettrino.dat ] && [ -s "$game/Lettrino.dat" ] || fail "speichern: the folder holds $(ls -A "$game")"
  fi
  echo "ok: the display killed ($state): exit 1, $(cat "$work/err")"
done

# --- a display of 8 bits a pixel
start_x 1024x768x8
code=0
(cd "$work" && timeout 60 "$program") >"$work/out" 2>"$work/err" || code=$?
[ "$code" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "Farbtiefe" "$work/err" \
  || fail "8 bits: exit $code, stderr: $(head -c 2000 "$work/err")"
echo "ok: 8 bits a pixel: exit 1, $(cat "$work/err")"
stop_x

start_x
# --- a file-size limit (in 1024-byte blocks) that twenty tiles pass and forty do not
printf 'frueher' >"$work/earlier.dat"
start "$work/earlier.dat" bash -c 'ulimit -f 2 && exec "$0"' "$program"
neues_spiel
click_button "Neue Buchstaben"
sleep 0.5
speichern
wait_while_working 20 box_shown || fail "file-size limit: no failure box; $(why_not); stderr: $(tail -n 3 "$work/err")"
cmp -s "$game/Lettrino.dat" "$work/earlier.dat" || fail "file-size limit: the earlier file changed"
[ "$(ls -A "$game")" = Lettrino.dat ] || fail "file-size limit: the folder holds $(ls -A "$game")"
xdotool key Return
wait_while_working 10 box_gone || fail "file-size limit: the failure box stays; $(why_not)"
ende
expect_end "file-size limit" 0
cmp -s "$game/Lettrino.dat" "$work/earlier.dat" || fail "file-size limit: the earlier file changed at the end"
echo "ok: a file-size limit: the failure box, the earlier file kept, nothing beside it"

# --- SIGTERM during a save of many tiles; each of the three signals when idle
start "$work/big.dat"
laden
wait_while_working 60 box_shown || fail "SIGTERM: no progress box while loading; $(why_not)"
wait_while_working 60 box_gone || fail "SIGTERM: the load did not end; $(why_not)"
sleep 0.5
during_save kill -TERM "$pid" || fail "SIGTERM: no save under way"
expect_end "SIGTERM during Speichern" 0
[ "$(ls -A "$game")" = Lettrino.dat ] || fail "SIGTERM: the folder holds $(ls -A "$game")"
cmp -s "$game/Lettrino.dat" "$work/big.dat" && fail "SIGTERM: the save did not finish"
echo "ok: SIGTERM during Speichern: the save finished, exit 0, nothing beside it"
for signal in TERM INT HUP; do
  start
  kill -"$signal" "$pid"
  expect_end "SIG$signal when idle" 0 20
  [ ! -e "$game/Lettrino.dat" ] || fail "SIG$signal saved the game"
  echo "ok: SIG$signal when idle: exit 0, nothing saved"
done
stop_x

# --- closes during a long "Laden", under a window manager
if command -v openbox >/dev/null && command -v wmctrl >/dev/null; then
  start_x
  start_wm openbox
  start "$work/big.dat"
  laden
  wait_while_working 60 box_shown || fail "close during Laden: no progress box; $(why_not)"
  sleep 0.3
  wmctrl -i -c "$window"
  expect_end "the window manager's close during Laden" 0 30
  echo "ok: the window manager's close during Laden ends the program"

  start "$work/big.dat"
  # "Ende" a moment after "Laden", in one go: well before the progress box appears.
  xdotool mousemove --window "$window" ${button_place[Laden]} click 1 mousemove --window "$window" ${button_place[Ende]} click 1
  wait_while_working 60 box_shown || fail "Ende before the box: no progress box; $(why_not)"
  wait_while_working 60 program_ended || fail "Ende clicked before the progress box: the program did not end; $(why_not)"
  expect_end "Ende clicked before the progress box" 0
  echo "ok: Ende clicked before the progress box ends the program after the load"
  stop_x

  # --- placement: on a screen too small for the designed place the whole frame is on it; on a
  # large one it stands at the designed place.
  # The frame's place and size, window manager's frame included: x, y, w and h.
  frame_geometry() {
    local info extents left right top bottom
    info="$(xwininfo -id "$window")"
    extents="$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')"
    IFS=, read -r left right top bottom <<<"$extents"
    [ -n "$bottom" ] || return 1
    x=$(($(awk '/Absolute upper-left X:/ {print $4}' <<<"$info") - left))
    y=$(($(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info") - top))
    w=$(($(awk '/Width:/ {print $2}' <<<"$info") + left + right))
    h=$(($(awk '/Height:/ {print $2}' <<<"$info") + top + bottom))
  }
  # Whether the frame stands where it should on a screen of sw x sh: at the designed place,
  # 136,148, where it fits; else pulled back from the far edges just enough to fit, and on a
  # screen narrower or lower than the frame with its top left corner (title bar and close box)
  # at the screen's.
  placed() {
    frame_geometry
    [ "$x" -eq "$(((x0 = sw - w) < 136 ? (x0 > 0 ? x0 : 0) : 136))" ] &&
      [ "$y" -eq "$(((y0 = sh - h) < 148 ? (y0 > 0 ? y0 : 0) : 148))" ]
  }
  for screen in 720x500x24 640x480x24 1280x1024x24; do
    start_x "$screen"
    start_wm openbox
    start
    IFS=x read -r sw sh _ <<<"$screen"
    # The window is placed again once the window manager has framed it, which on a busy machine
    # can come a while after it shows.
    x="?" y="?" w="?" h="?"
    wait_until 10 placed || fail "$screen: frame $w x $h at $x,$y; $(xprop -id "$window" WM_NORMAL_HINTS | tr -s '\n\t' '; '); $(xprop -root _NET_WORKAREA)"
    echo "ok: a screen of $screen: frame $w x $h at $x,$y"
    ende
    expect_end "Ende on $screen" 0
    stop_x
  done
else
  echo "skip: openbox or wmctrl is not installed"
fi
