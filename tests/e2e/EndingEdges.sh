#!/usr/bin/env bash
# The real program at the hard ends, each case under a display of its own: a signal or the
# display killed at moments of its first milliseconds, Wayland's compositor killed when idle and
# during a save, descriptor and address-space limits, stderr a closed pipe, scales that are no
# number or far beyond the screen, a font configuration that never answers. Each ends with
# exit 0, or with exit 1 and one line of ours; none crashes, hangs or leaves a file beside the
# save.
#   EndingEdges.sh <program> <saving probe> [tiles]
# The save cut short on Wayland is of 100,000 tiles unless told otherwise.
set -euo pipefail
program="$(readlink -f "$1")" probe="$(readlink -f "$2")"
here="$(dirname "$(readlink -f "$0")")"
work="$(mktemp -d)"
xvfb="" wm="" pid="" weston=""
cleanup() {
  for p in "$pid" "$weston" "$xvfb"; do [ -n "$p" ] && kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM QT_SCALE_FACTOR FONTCONFIG_FILE WAYLAND_DISPLAY
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
source "$here/testlib.sh"
game="$work/game"
python3 "$here/../support/savefile.py" tiles "$work/big.dat" "${3:-100000}"
# The sanitizers reserve more address space than any limit worth testing leaves.
sanitized=false
if grep -qa __asan_init "$program"; then sanitized=true; fi

# Starts the program (or the command given) in a fresh game folder, holding the save given if
# any, with stderr in $work/err, and waits until the program's own code runs: its handler of
# SIGTERM is in place. Before that only the dynamic loader runs, which nothing of ours can ask.
start_bare() {
  local save="$1"
  shift
  rm -rf "$game"
  mkdir "$game"
  [ -z "$save" ] || cp "$save" "$game/Lettrino.dat"
  (cd "$game" && exec "$@") >"$work/out" 2>"$work/err" &
  pid=$!
  wait_while_working 30 own_code_runs || fail "$*: the program's handlers never came; $(why_not)"
}
own_code_runs() {
  local mask
  mask="$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null)" || return 0
  [ -z "$mask" ] || (((0x$mask >> 14) & 1))
}
milliseconds() { python3 -c "import time; time.sleep($1 / 1000)"; }
window_size() {
  client_geometry
  echo "${width}x${height}"
}

# --- the first milliseconds: a signal ends it as a close, with nothing said; the display
# killed ends it with the one line.
while read -r cause delay; do
  start_private_x "$work/display"
  start_bare "" "$program"
  milliseconds "$delay"
  case "$cause" in
    display)
      kill_x
      expect_end_saying "the display killed ${delay} ms into start-up" 1 "Anzeige" ;;
    *)
      kill -"$cause" "$pid"
      expect_end_saying "SIG$cause ${delay} ms into start-up" 0
      stop_x ;;
  esac
  echo "ok: $cause ${delay} ms into start-up: $(cat "$work/err" | tr -d '\n')"
  stop_x
done <<'EOF'
TERM 0
INT 4
HUP 12
TERM 30
display 0
display 4
display 8
display 12
display 16
display 24
display 60
EOF

# --- limits at start, and a closed stderr
start_private_x "$work/display"
while read -r flag value says; do
  limit="$flag $value"
  # The sanitizers' runtime needs address space and a few descriptors of its own before main.
  { [ "$flag" = -n ] && [ "$value" -ge 8 ]; } || ! "$sanitized" || { echo "skip: ulimit $limit under the sanitizers"; continue; }
  # Started as from a terminal, with the standard descriptors alone: what the test's runner
  # leaves open would count against the limit, and at 4 the loader would find none for Qt.
  start_bare "" bash -c 'for fd in /proc/$$/fd/*; do fd="${fd##*/}"; [ "$fd" -le 2 ] || eval "exec $fd>&-"; done; ulimit '"$limit"' && exec "$0"' "$program"
  expect_end_saying "ulimit $limit" 1 "$says"
  echo "ok: ulimit $limit: $(cat "$work/err")"
done <<'EOF'
-n 4 offene Dateien
-n 12 offene Dateien
-n 18 offene Dateien
-v 300000 Adressraum
EOF

# stderr a pipe whose reader has gone: the display lost gives 1, not the end by SIGPIPE.
rm -rf "$game" && mkdir "$game"
( { (cd "$game" && exec "$program") 2>&1 >"$work/out" & echo $! >"$work/pid"; wait $! && echo 0 >"$work/code" || echo $? >"$work/code"; } | true ) &
wait_until 10 test -s "$work/pid" || fail "closed stderr: the program did not start"
pid="$(cat "$work/pid")"
wait_for_window || fail "closed stderr: no window"
kill_x
wait_until 30 test -s "$work/code" || fail "closed stderr: the program did not end"
pid=""
[ "$(cat "$work/code")" -eq 1 ] || fail "closed stderr: exit $(cat "$work/code"), not 1"
echo "ok: stderr a closed pipe, the display killed: exit 1"

# --- limits lowered while the program runs, to what it holds then: descriptors before
# "Neues Spiel" and "Speichern", address space before a "Laden" of many tiles. Each shows the
# failure box, or does the work; the program answers "Ende" after it and the save is whole.
no_box() { [ -z "$(box)" ]; }
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# A box stands and the program waits in it: no CPU spent for a second.
box_waits() {
  local before
  [ -n "$(box)" ] || return 1
  before="$(cpu)"
  sleep 1
  [ "$(cpu)" = "$before" ]
}
# How the program stands, for a failure's message, in state: still running, or how it ended
# and what it said. Not in a command substitution: only this shell can wait for its child.
program_state() {
  local code
  if program_ended; then
    wait "$pid" && code=0 || code=$?
    pid=""
    state="it ended with exit $code"
    [ "$code" -le 128 ] || state+=" (SIG$(kill -l $((code - 128))))"
  else
    state="it still runs ($(awk '/^State:/ {print $2, $3}' "/proc/$pid/status" 2>/dev/null))"
  fi
  state+="; stderr: $(head -c 2000 "$work/err")"
}
start_private_x "$work/display"
while read -r resource command; do
  # The sanitizers' runtime makes pipes and mappings of its own as the program runs, and ends it
  # when it cannot: at these limits it is the runtime that is tested, not the program.
  ! "$sanitized" || { echo "skip: a $resource limit during $command under the sanitizers"; continue; }
  start_bare "$([ "$command" = laden ] && echo "$work/big.dat")" "$program"
  wait_for_window || { program_state; fail "$resource limit: no window: $state"; }
  sleep 0.5
  case "$resource" in
    nofile) held="$(find "/proc/$pid/fd" -mindepth 1 | wc -l)" && limit="$held:$held" ;;
    as) held="$(awk '/^VmSize:/ {print $2}' "/proc/$pid/status")" && limit="$(((held + 60000) * 1024))" ;;
  esac
  prlimit --pid "$pid" --"$resource"="$limit"
  case "$command" in
    speichern)
      click_button "Neues Spiel"
      sleep 0.5
      click_button Speichern ;;
    laden) click_button Laden ;;
  esac
  sleep 1
  wait_until 120 box_waits || true
  ! program_ended || { program_state; fail "a $resource limit at $held during $command: $state"; }
  shown="$(box)"
  if [ -n "$shown" ]; then
    # Focused, then Return by XTEST, press and release alike. Sent to the box by its id,
    # xdotool sends the press by XTEST while the box has the focus, and the box closes on it;
    # the release then goes to the box's id, which no longer exists, and fails: the server holds
    # Return down and repeats it into the next program's window, whose focused button is Ende.
    xdotool windowfocus "$shown" 2>/dev/null || true
    xdotool key Return
    # The box is modal: "Ende" is heard only once it has gone, which on a busy machine takes a while.
    wait_while_working 30 no_box || fail "$resource limit: the failure box did not close; $(why_not)"
  fi
  click_button Ende
  expect_end_saying "a $resource limit at $held during $command" 0 "" 30
  case "$command" in
    speichern) [ ! -e "$game/Lettrino.dat" ] || [ -s "$game/Lettrino.dat" ] || fail "$resource limit: an empty save" ;;
    laden) cmp -s "$game/Lettrino.dat" "$work/big.dat" || fail "$resource limit: the save changed" ;;
  esac
  echo "ok: a $resource limit at $held during $command: $([ -n "$shown" ] && echo "the failure box" || echo "the work done"), then Ende"
done <<'EOF'
nofile speichern
as laden
EOF
stop_x

# --- scales: no number is 1; far beyond the screen gives way to the largest quarter that fits,
# at 1024 x 768 that is 1.5: the window 987 x 591.
start_private_x "$work/display"
while read -r how value wanted; do
  if [ "$how" = dpi ]; then
    echo "Xft.dpi: $value" | xrdb -merge
    start_bare "" "$program"
  else
    start_bare "" env QT_SCALE_FACTOR="$value" "$program"
  fi
  wait_for_window || fail "$how $value: no window; stderr: $(cat "$work/err")"
  sleep 0.3
  size="$(window_size)"
  memory="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")"
  [ "$size" = "$wanted" ] || fail "$how $value: the window is $size, not $wanted"
  [ "$memory" -lt 400000 ] || fail "$how $value: $memory KiB resident"
  kill -TERM "$pid"
  expect_end_saying "$how $value" 0
  xrdb -remove
  echo "ok: $how $value: the window is $size, $memory KiB resident"
done <<'EOF'
factor nan 658x394
factor inf 658x394
factor -1 658x394
factor 0 658x394
factor 1e6 987x591
dpi 5000 987x591
dpi 30000 987x591
EOF
stop_x

# --- a font configuration that never answers: one line naming it, also while the program waits
# for its display; a signal meanwhile ends it as ever.
start_private_x "$work/display"
mkfifo "$work/fonts.fifo"
while read -r file signal; do
  start_bare "" env FONTCONFIG_FILE="$file" "$program"
  if [ "$signal" = - ]; then
    expect_end_saying "FONTCONFIG_FILE=$file" 1 "Schriftkonfiguration.*$file" 20
  else
    sleep 1
    kill -"$signal" "$pid"
    expect_end_saying "FONTCONFIG_FILE=$file, then SIG$signal" 0 "" 10
  fi
  echo "ok: FONTCONFIG_FILE=$file$([ "$signal" = - ] || echo ", then SIG$signal"): $(cat "$work/err")"
done <<EOF
/dev/zero -
$work/fonts.fifo -
$work/fonts.fifo TERM
EOF
stop_x

# --- Wayland's compositor killed: when idle, and during a save, which finishes first.
if command -v weston >/dev/null && compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*.so" >/dev/null; then
  unset DISPLAY
  start_weston() {
    socket="lettrino-$$-$RANDOM"
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
    weston=$!
    # Waited for until it listens, or has ended: on a busy machine its start takes a while.
    wait_until 120 weston_listens_or_gone || fail "weston did not listen within 120 s: $(tail -n 5 "$work/weston.log")"
    test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(tail -n 5 "$work/weston.log")"
  }
  weston_listens_or_gone() { test -S "$XDG_RUNTIME_DIR/$socket" || ! kill -0 "$weston" 2>/dev/null; }
  kill_weston() { kill -9 "$weston"; wait "$weston" 2>/dev/null || true; weston=""; }
  loaded() { grep -q geladen "$work/out" 2>/dev/null || program_ended; }
  save_made() { compgen -G "$game/.Lettrino.dat.*" >/dev/null || program_ended; }
  while read -r state runs; do
    for run in $(seq "$runs"); do
      start_weston
      case "$state" in
        idle)
          start_bare "" env WAYLAND_DISPLAY="$socket" "$program"
          sleep 1.5 ;;
        speichern)
          start_bare "$work/big.dat" env WAYLAND_DISPLAY="$socket" "$probe"
          wait_while_working 60 loaded || fail "Wayland: the probe never loaded; $(why_not)"
          # The save can be over within a moment of being asked: the look begins before it and
          # does not pause.
          (
            watch_work
            until save_made; do working 20 || exit 1; done
          ) &
          watcher=$!
          touch "$game/speichern"
          wait "$watcher" || fail "Wayland: no save under way" ;;
      esac
      kill_weston
      expect_end_saying "weston killed ($state, run $run)" 1 "Anzeige"
      [ "$(ls -A "$game")" = "$([ "$state" = idle ] || echo Lettrino.dat)" ] || fail "weston killed ($state): the folder holds $(ls -A "$game")"
    done
    echo "ok: weston killed ($state), $runs runs: exit 1, one line each, nothing beside the save"
  done <<'EOF'
idle 4
speichern 4
EOF
else
  echo "skip: weston or Qt's Wayland client is not installed"
fi
