# What the end-to-end scripts share besides ../support/testlib.sh, which this brings in; sourced
# by each of them, not run.
source "$(dirname "${BASH_SOURCE[0]}")/../support/testlib.sh"

# The middles of the buttons along the foot of the main window, in logical points of its client
# area: "x y".
declare -A button_place=(
  ["Neues Spiel"]="149 372"
  ["Neue Buchstaben"]="248 372"
  [Speichern]="387 372"
  [Laden]="467 372"
  [Ende]="547 372"
)
# The x or the y of the named button's middle.
button_x() { local place=(${button_place[$1]}); echo "${place[0]}"; }
button_y() { local place=(${button_place[$1]}); echo "${place[1]}"; }
# Clicks the named button of the window in $window, at scale 1.
click_button() {
  [ -n "${button_place[$1]:-}" ] || fail "no button \"$1\""
  xdotool mousemove --window "$window" $(button_x "$1") $(button_y "$1") click 1
}

# The program's other top-level window that shows, the failure box or the progress box, if
# there is one: of the program started as $pid, beside its main window in $window.
box() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | head -n 1 || true; }

# The hidden files in the game folder $game: what a save leaves beside the save file when it
# is cut short.
hidden_files() { find "$game" -mindepth 1 -name '.*' | sed "s|$game/||" | tr '\n' ' '; }

# Waits up to the seconds given (60 unless told) for the end of the program started as $pid,
# in the game folder $game with its stderr in $work/err, and checks its exit code and that it
# left nothing beside the save.
#   expect_end <what> <exit code> [seconds]
expect_end() {
  local what="$1" wanted="$2" code
  wait_until "${3:-60}" program_ended || { kill -9 "$pid"; fail "$what: the program did not end; stderr: $(tail -n 3 "$work/err")"; }
  wait "$pid" && code=0 || code=$?
  pid=""
  [ "$code" -eq "$wanted" ] || fail "$what: exit $code, not $wanted; stderr: $(head -c 2000 "$work/err")"
  [ -z "$(hidden_files)" ] || fail "$what: left $(hidden_files)"
}

# As expect_end, and stderr holds what it should: nothing where the pattern is empty, else one
# line matching it.
#   expect_end_saying <what> <exit code> <pattern> [seconds]
expect_end_saying() {
  local what="$1" says="${3:-}"
  expect_end "$what" "$2" "${4:-}"
  if [ -z "$says" ]; then
    [ ! -s "$work/err" ] || fail "$what: stderr is not empty: $(head -c 2000 "$work/err")"
  else
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "$says" "$work/err" \
      || fail "$what: stderr is not one line about '$says': $(head -c 2000 "$work/err")"
  fi
}
