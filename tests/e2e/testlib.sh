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

# Sets cpu to the CPU time, in clock ticks, that the program started as $pid has spent, or to
# "ended" once it has ended. Read by the shell itself: a look made in a loop without pause
# starts no process.
read_program_cpu() {
  local fields
  read -r -a fields 2>/dev/null <"/proc/$pid/stat" || { cpu=ended; return 0; }
  cpu=$((fields[13] + fields[14]))
}

# A watch of the program's work while something is waited for. On a busy machine the program's
# work (a box to build, a load of many tiles) takes many times what it takes on a quiet one: a
# wait is given up when the program has stopped working, not after a time. watch_work starts
# the watch; working is true while the program has spent CPU time within the last seconds
# given, has not ended, and ten minutes have not passed. Once it is false, idle_for says why:
# the seconds spent idle, "ended" or "timeout".
watch_work() {
  read_program_cpu
  work_cpu="$cpu" work_since=$SECONDS work_until=$((SECONDS + 600)) idle_for=0
}
working() {
  read_program_cpu
  [ "$cpu" != ended ] || { idle_for=ended; return 1; }
  [ "$cpu" = "$work_cpu" ] || { work_cpu="$cpu" work_since=$SECONDS; }
  idle_for=$((SECONDS - work_since))
  [ "$SECONDS" -lt "$work_until" ] || { idle_for=timeout; return 1; }
  [ "$idle_for" -lt "$1" ]
}

# Runs the command every tenth of a second until it succeeds, while the program works: once it
# has spent no CPU time for the seconds given, has ended, or ten minutes have passed, the
# command is run a last time (what it waits for may have come with the end) and its status is
# returned.
#   wait_while_working <seconds> <command> [argument...]
wait_while_working() {
  local idle="$1"
  shift
  watch_work
  until "$@"; do
    working "$idle" || { "$@"; return; }
    sleep 0.1
  done
}
# What a failed watch saw, for its message.
why_not() {
  case "$idle_for" in
    ended) echo "the program ended; stderr: $(tail -n 3 "$work/err" 2>/dev/null)" ;;
    timeout) echo "the program worked on for ten minutes" ;;
    *) read_program_cpu; echo "the program spent no CPU time for $idle_for s ($cpu ticks in all)" ;;
  esac
}
