#!/usr/bin/env bash
# "Laden" of a large save file with Orca listening, against the same without a screen reader:
# the real program, clicked as a player clicks it, on two X servers of the script's own with a
# window manager each. On one, Orca runs with its debug log, on a session bus and an
# accessibility bus of the script's own; on the other the program has a session bus where no
# reader has switched accessibility on. The runs take turns, one without and one with, so that
# the machine's moods hit both alike.
#
# Each run starts the program afresh in a folder holding a save file of N tiles, waits until it
# has fallen quiet, clicks "Laden", and takes the time until the program's CPU falls quiet again
# (no tick of its user and system time for QUIET seconds, read from /proc): the time of the last
# tick after the click. Then it walks the focus to the first tile (Tab from Ende) and moves it
# with Ctrl+Right, and takes the CPU time the program spent on that key until it was quiet.
#
# Budgets, printed beside every run: Laden with Orca at most 2 x the median without, and the key
# move at most 50 ms of the program's time. A budget not met is reported, not failed on.
#
# Usage: bench/orca-laden.sh PROGRAM [TILES ...]   (default 5000 10000)
#   RUNS=10 runs of each kind for each size; QUIET=1.0 seconds; ORCA_LOG=FILE keeps Orca's log.
set -euo pipefail
for tool in Xvfb xdotool openbox dbus-run-session dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher orca python3; do
  command -v "$tool" >/dev/null || { echo "orca-laden: $tool is not installed" >&2; exit 2; }
done
if [ -z "${LETTRINO_PRIVATE_BUS:-}" ]; then
  LETTRINO_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [TILES ...]" >&2; exit 2; }
program="$(readlink -f "$1")"
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(5000 10000)
runs="${RUNS:-10}"
quiet_for="${QUIET:-1.0}"
here="$(dirname "$(readlink -f "$0")")"
source "$here/../tests/e2e/testlib.sh"
work="$(mktemp -d)"
pid="" orca="" plain_bus_pid=""
xvfb_plain="" wm_plain="" xvfb_heard="" wm_heard=""
# Ends a process of the script's: asked, and by force after five seconds.
gone() { ! kill -0 "$1" 2>/dev/null; }
stop() {
  [ -n "$1" ] && kill "$1" 2>/dev/null || return 0
  wait_until 5 gone "$1" || kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  stop "$pid"
  stop "$orca"
  for p in "$wm_plain" "$wm_heard" "$xvfb_plain" "$xvfb_heard" "$plain_bus_pid"; do stop "$p"; done
  [ -z "${ORCA_LOG:-}" ] || cp "$work/orca.log" "$ORCA_LOG" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM
mkdir -p "$work/home" "$work/game"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
export GSETTINGS_BACKEND=memory SPEECHD_CMD=/bin/false
log="$work/orca.log"

# The display without a reader: its own X server and window manager, and a session bus of its
# own where accessibility is never switched on. The accessibility bus marks the X server it
# serves (a root window property that Qt reads), so the two cannot share one.
start_private_x "$work/display-plain" 1280x1024x24
start_wm openbox
xvfb_plain="$xvfb" wm_plain="$wm" display_plain="$DISPLAY"
plain_bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/plain-bus.pid")"
plain_bus_pid="$(cat "$work/plain-bus.pid")"

start_private_x "$work/display-heard" 1280x1024x24
start_wm openbox
xvfb_heard="$xvfb" wm_heard="$wm" display_heard="$DISPLAY"
enable_private_accessibility
heard_bus="$DBUS_SESSION_BUS_ADDRESS"

other_orca() { pgrep -u "$(id -u)" -x orca >/dev/null; }
if other_orca; then echo "orca-laden: another Orca runs for this user" >&2; exit 2; fi
/usr/bin/python3 "$here/../tests/e2e/orca_line_by_line.py" "$log" "$work/orca.pid" >"$work/orca.out" 2>&1 &
orca=$!
orca_up() { grep -qE "ORCA: Starting (registry|Atspi main event loop)" "$log" 2>/dev/null || ! kill -0 "$orca" 2>/dev/null; }
wait_until 60 orca_up && kill -0 "$orca" 2>/dev/null || { tail -n 20 "$work/orca.out" >&2; fail "Orca did not come up"; }
echo "Orca $(orca --version 2>/dev/null | head -n 1) runs; $runs runs of each kind, quiet after $quiet_for s without a tick"

# The program's user and system time, in clock ticks.
ticks_of() {
  local stat
  read -r stat <"/proc/$1/stat" || return 1
  stat="${stat##*) }"
  local fields=($stat)
  echo $((fields[11] + fields[12]))
}
tick_seconds="$(getconf CLK_TCK)"
now() { echo "${EPOCHREALTIME/,/.}"; }
# Waits until the program has had no tick for quiet_for seconds, at most two minutes; sets
# last_tick to the time of its last tick (or of the start, if none came) and ticks to its time.
# With a second argument, sets box to "box" if the program showed a second window meanwhile
# (the progress box: whether it appears depends on how fast the load goes), else to "no box".
until_quiet() {
  local start="$1" before current at round=0
  last_tick="$start"
  box="no box"
  before="$(ticks_of "$pid")"
  while :; do
    sleep 0.02
    current="$(ticks_of "$pid")" || fail "the program ended"
    at="$(now)"
    if [ "$current" -ne "$before" ]; then
      before="$current"
      last_tick="$at"
    fi
    round=$((round + 1))
    if [ -n "${2:-}" ] && [ "$box" = "no box" ] && [ $((round % 4)) -eq 0 ] &&
      [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -ge 2 ]; then
      box="box"
    fi
    awk -v a="$at" -v l="$last_tick" -v q="$quiet_for" -v s="$start" 'BEGIN { exit !(a - l >= q || a - s >= 120) }' && break
  done
  ticks="$before"
}

start_program() {
  rm -rf "$work/game"
  mkdir "$work/game"
  cp "$work/tiles-$1.dat" "$work/game/Lettrino.dat"
  (cd "$work/game" && exec "$program") &
  pid=$!
  wait_for_window || fail "the program showed no window"
  until_quiet "$(now)"
}
mark() { mark=$(($(wc -l <"$log") + 1)); }
spoken_since() { sed -n "$1,\$p" "$log" | sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' *{.*$/\1/p"; }

# One run on the display and bus given: sets laden_s (wall seconds to quiet), laden_cpu_s,
# seen (whether the box appeared), key_ms (the program's CPU time for the key move), and spoke
# (what Orca said after the click).
one_run() {
  local n="$1" start before
  export DISPLAY="$2" DBUS_SESSION_BUS_ADDRESS="$3"
  start_program "$n"
  [ "$DISPLAY" != "$display_heard" ] || mark
  before="$(ticks_of "$pid")"
  start="$(now)"
  click_button Laden
  until_quiet "$start" watch-box
  seen="$box"
  laden_s="$(awk -v a="$last_tick" -v s="$start" 'BEGIN { printf "%.2f", a - s }')"
  laden_cpu_s="$(awk -v t=$((ticks - before)) -v h="$tick_seconds" 'BEGIN { printf "%.2f", t / h }')"
  spoke=""
  [ "$DISPLAY" != "$display_heard" ] || spoke="$(spoken_since "$mark" | tr '\n' '|')"
  xdotool key --delay 150 Tab Tab
  until_quiet "$(now)"
  before="$ticks"
  xdotool key ctrl+Right
  until_quiet "$(now)"
  key_ms=$(((ticks - before) * 1000 / tick_seconds))
  stop "$pid"
  pid=""
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

verdicts=0 met=0
for n in "${sizes[@]}"; do
  python3 "$here/../tests/support/savefile.py" tiles "$work/tiles-$n.dat" "$n"
  : >"$work/plain-$n" && : >"$work/heard-$n"
  for run in $(seq "$runs"); do
    one_run "$n" "$display_plain" "$plain_bus"
    echo "$laden_s $laden_cpu_s $key_ms $seen" >>"$work/plain-$n"
    echo "$n tiles, run $run without Orca: Laden ${laden_s} s (CPU ${laden_cpu_s} s, $seen), Ctrl+Right ${key_ms} ms"
    one_run "$n" "$display_heard" "$heard_bus"
    echo "$laden_s $laden_cpu_s $key_ms $seen" >>"$work/heard-$n"
    echo "$n tiles, run $run with Orca:    Laden ${laden_s} s (CPU ${laden_cpu_s} s, $seen), Ctrl+Right ${key_ms} ms; Orca said: ${spoke}"
  done
  without="$(cut -d' ' -f1 "$work/plain-$n" | median)"
  echo "$n tiles: median without Orca ${without} s; with Orca, each run against it:"
  run=0
  while read -r laden_s laden_cpu_s key_ms box; do
    run=$((run + 1))
    ratio="$(awk -v a="$laden_s" -v b="$without" 'BEGIN { printf "%.2f", a / (b > 0.01 ? b : 0.01) }')"
    verdict="met" key_verdict="met"
    awk -v r="$ratio" 'BEGIN { exit !(r <= 2) }' || verdict="NOT met"
    [ "$key_ms" -le 50 ] || key_verdict="NOT met"
    verdicts=$((verdicts + 2))
    [ "$verdict" != met ] || met=$((met + 1))
    [ "$key_verdict" != met ] || met=$((met + 1))
    echo "  run $run ($box): ${laden_s} s = ${ratio} x; budget: $verdict (${ratio} x of at most 2 x); Ctrl+Right ${key_ms} ms, budget: $key_verdict (of at most 50 ms)"
  done <"$work/heard-$n"
done
echo "Budgets: $met of $verdicts met"
