#!/usr/bin/env bash
# The real program as a blind player meets it: Orca itself, with its debug log in place of a
# voice, beside the program on an X server with a window manager, a session bus and an
# accessibility bus of the test's own. A game played by keys alone: what Orca says is read
# from its log, what was saved from the save file.
set -euo pipefail
# Without the tools there is nothing to try: 77 tells ctest that the test was skipped.
for tool in Xvfb xdotool openbox dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher orca; do
  command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done
if [ -z "${LETTRINO_PRIVATE_BUS:-}" ]; then
  LETTRINO_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
program="$(readlink -f "$1")"
here="$(dirname "$(readlink -f "$0")")"
source "$here/testlib.sh"
work="$(mktemp -d)"
xvfb="" wm="" orca="" pid=""
# Ends a process: asked first, by force once it has not ended within five seconds, so that a
# program stuck in a call to a screen reader that went away cannot hold the test.
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || return 0
  local i
  for i in $(seq 50); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
# Orca itself is not this script's child: its end is waited for by its process id, so that an
# Orca still ending cannot keep the next test's from starting.
orca_gone() { ! kill -0 "$(cat "$work/orca.pid" 2>/dev/null)" 2>/dev/null; }
stop_orca() { stop "$orca"; wait_until 10 orca_gone || true; }
trap 'stop "$pid"; stop_orca; stop "$wm"; stop "$xvfb"; rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
mkdir -p "$work/game" "$work/home"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
# Settings live in memory only: nothing of the test reaches a desktop's stored settings.
export GSETTINGS_BACKEND=memory
# No voice: speech-dispatcher's client starts its daemon by this command, and `false` starts
# none. Orca goes on without a speech server, and its log still records every phrase.
export SPEECHD_CMD=/bin/false
log="$work/orca.log"

start_private_x "$work/display"
# Orca learns which window is active from the window manager, as on a desktop.
start_wm openbox
# The accessibility bus starts on demand, the test's own; a screen reader marks it enabled.
enable_private_accessibility

# Orca's own last words, when something it should have said did not come.
orca_fail() {
  echo "--- the last lines of Orca's log:"
  tail -n 40 "$log" 2>/dev/null || true
  echo "--- what Orca wrote besides:"
  tail -n 20 "$work/orca.out" 2>/dev/null || true
  fail "$*"
}

# The phrases Orca spoke since the mark, one a line.
spoken_since() { sed -n "$1,\$p" "$log" | sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' *{.*$/\1/p"; }
mark() { mark=$(($(wc -l <"$log") + 1)); }
# Whether Orca said what the extended regular expression matches since the last mark.
said() { spoken_since "$mark" | grep -qE -- "$1"; }
# A button's role as Orca says it, in AT-SPI's name: "push button" before 2.56, "button" since.
button="(push )?button"
# The window as it comes up: its name, with its role "frame" up to Orca 48, without it since.
window_said="^Lettrino( frame)?\.?$"
# Waits until Orca has said the phrase since the last mark.
expect_said() {
  wait_until 20 said "$1" || orca_fail "Orca did not say \"$1\" (it said: $(spoken_since "$mark" | tr '\n' '|'))"
  echo "ok: Orca says \"$1\""
}
# Presses keys, and expects Orca to say the phrase after them.
keys_then_said() {
  local phrase="$1"
  shift
  mark
  xdotool key --delay 150 "$@"
  expect_said "$phrase"
}

# Orca runs once for each user, and refuses to start beside another Orca of the same user: that
# of another test, which ends within a minute, or the user's own screen reader, which does not.
other_orca() { pgrep -u "$(id -u)" -x orca >/dev/null; }
no_other_orca() { ! other_orca; }
wait_until 60 no_other_orca || { echo "skip: another Orca runs for this user"; exit 77; }
# Orca started by its own command, its settings in the test's own data folder.
/usr/bin/python3 "$here/orca_line_by_line.py" "$log" "$work/orca.pid" >"$work/orca.out" 2>&1 &
orca=$!
# Orca is up once it waits for events: "Starting registry" in Orca 43, "Starting Atspi main
# event loop" since.
orca_up() { grep -qE "ORCA: Starting (registry|Atspi main event loop)" "$log" 2>/dev/null || ! kill -0 "$orca" 2>/dev/null; }
wait_until 60 orca_up || orca_fail "Orca did not come up within 60 seconds"
if ! kill -0 "$orca" 2>/dev/null; then
  ! other_orca || { echo "skip: another Orca started for this user beside this test's"; exit 77; }
  orca_fail "Orca ended at its start"
fi
echo "ok: Orca runs"

start_program() {
  (cd "$work/game" && exec "$program") &
  pid=$!
}
# A program started in the moment Orca's registry comes up can miss it and is never heard, as
# a player's would be if both started at once; such a start is made once more.
mark
start_program
if ! wait_until 20 said "$window_said"; then
  echo "Orca did not hear the window come up; the program starts once more"
  stop "$pid"
  mark
  start_program
fi
expect_said "$window_said"
expect_said "Ende $button"
wait_for_window || fail "the program's window did not show"

keys_then_said "Neues Spiel $button" Tab
xdotool key space
# The first tile of the row: its letter, and where a dealt row stands.
mark
xdotool key --delay 150 Tab Tab Tab Tab
expect_said "auf dem Titelbanner"
letter="$(spoken_since "$mark" | sed -En "s/^([A-Z]) $button.*/\1/p; s/^([A-Z])\$/\1/p" | tail -n 1)"
[ -n "$letter" ] || orca_fail "Orca did not say the tile's letter"
echo "ok: the tile says its letter $letter"

# The place is heard after each move, without asking, once: the program announces it, and the
# tile's description changes with it where the square changes, which Orca 48 and 51 would say
# again of the focused tile had the program told it as a description change. Each of a step
# down from the banner onto the board, one to the next square and one back is heard once; so is
# each of a burst of four moves within the square (one more step down, three pixels right),
# each heard, not one for the burst. Orca says an announcement as a notification in one phrase
# ("notification Feld A1.", Orca 43), or as the text alone (Qt's announcement event, Orca 48 on).
places() { spoken_since "$mark" | tr '\n' '|' | grep -oE "(^|\|)(notification[ |])?$1" | wc -l; }
# Whether Orca has said nothing new for a second.
speech_count() { spoken_since "$mark" | wc -l; }
quiet() { local before; before="$(speech_count)"; sleep 1; [ "$(speech_count)" -eq "$before" ]; }
any_place="Feld [A-O][0-9]+"
#   move_heard_once <place> <key>
move_heard_once() {
  mark
  xdotool key "$2"
  expect_said "$1"
  wait_until 10 quiet || true
  [ "$(places "$any_place")" -eq 1 ] ||
    orca_fail "Orca did not say the place once after $2 (it said: $(spoken_since "$mark" | tr '\n' '|'))"
  echo "ok: Orca says the place once after $2"
}
move_heard_once "Feld A1" ctrl+Down
move_heard_once "Feld B1" ctrl+Right
move_heard_once "Feld A1" ctrl+Left
mark
xdotool key --delay 150 ctrl+Down ctrl+shift+Right ctrl+shift+Right ctrl+shift+Right
announced() { [ "$(places "Feld A1")" -ge 4 ]; }
wait_until 10 announced && wait_until 10 quiet && [ "$(places "$any_place")" -eq 4 ] ||
  orca_fail "Orca did not say the place once after each of four moves (it said: $(spoken_since "$mark" | tr '\n' '|'))"
echo "ok: Orca says the place once after each of four moves in a burst"

# Back to "Speichern" with the plain arrows, and saved.
keys_then_said "Speichern $button" Left Left Left
xdotool key space
wait_until 10 test -s "$work/game/Lettrino.dat" || fail "Speichern saved nothing"
/usr/bin/python3 - "$work/game/Lettrino.dat" <<'PY' || fail "the saved record does not hold the new place"
import struct, sys
data = open(sys.argv[1], "rb").read()
record = data[: data.find(b"TPF0", 4)] if data.find(b"TPF0", 4) > 0 else data
def value(name):
    at = record.index(bytes([len(name)]) + name) + 1 + len(name)
    kind = record[at]
    size = {2: 1, 3: 2, 4: 4}[kind]
    return int.from_bytes(record[at + 1 : at + 1 + size], "little", signed=True)
left, top = value(b"Left"), value(b"Top")
print(f"the first record stands at {left}, {top}")
sys.exit(0 if (left, top) == (30 + 3, 30 + 60) else 1)
PY
echo "ok: the saved record holds the new place"

# "Laden" without a save file: the failure box's alert and text are heard, the text once, however
# "Laden" was pressed: by Space, by the mouse, by Return. Return closes the box, and the keys after
# it wait until its window has gone. Qt lets the reader see each key before delivering it, and
# picks the widget that the key goes to as it comes: while a reader slow under load had yet to let
# Return through, the keys after it went to the box, which was closing, and were lost.
rm "$work/game/Lettrino.dat"
keys_then_said "Laden $button" Right
program_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
box_gone() { [ "$(program_windows)" -eq 1 ]; }
failure_text="Datei Lettrino\.dat kann nicht geöffnet werden\."
#   failure_box_heard <how> <command...>
failure_box_heard() {
  local how="$1"
  shift
  mark
  "$@"
  expect_said "^alert Lettrino\.?$"
  expect_said "$failure_text"
  # Once, as the alert's description, and not once more from the label that shows it.
  expect_said "OK $button"
  [ "$(spoken_since "$mark" | grep -c "$failure_text")" -eq 1 ] ||
    orca_fail "Orca said the failure box's text more than once"
  echo "ok: Orca says the failure box's alert and its text once ($how)"
  mark
  xdotool key Return
  wait_until 20 box_gone || fail "Return did not close the failure box"
}
failure_box_heard "Space" xdotool key space
# A click that Orca 43 comes to late, the box shown by then, is the one it used not to read.
failure_box_heard "the mouse" click_button Laden
failure_box_heard "Return" xdotool key Return
keys_then_said "Ende $button" Left Left Left
xdotool key space
wait_until 20 program_ended || fail "Ende did not end the program"
wait "$pid" && code=0 || code=$?
pid=""
[ "$code" -eq 0 ] || fail "the program ended with $code"
echo "--- all that Orca said:"
spoken_since 1 | sed 's/^/  /'
echo "all checks passed"
