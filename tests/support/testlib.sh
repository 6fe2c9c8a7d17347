# What the test scripts share; sourced by each of them, not run.

fail() { echo "FAIL: $*"; exit 1; }

# Runs the command every tenth of a second until it succeeds or the seconds have passed, and
# returns as it last did. On a busy machine a wait is a deadline, not a number of tries.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

x_answers() { xdpyinfo >/dev/null 2>&1; }

# An X server of the script's own, on a display number that it picks itself and writes to the
# file given, answering once this returns; its screen is 1024x768x24 unless a second argument
# gives another. Sets xvfb to its process and exports DISPLAY. It
# does not reset when its last client goes: a program or window manager started during a reset
# cannot connect, and without a window manager the program that ends is often the last client.
# A second argument is the screen's size and depth (1024x768x24 unless given).
start_private_x() {
  rm -f "$1"
  Xvfb -displayfd 3 -noreset -screen 0 "${2:-1024x768x24}" -nolisten tcp 3>"$1" >/dev/null 2>&1 &
  xvfb=$!
  wait_until 10 test -s "$1" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$1")"
  wait_until 10 x_answers || fail "Xvfb on $DISPLAY does not answer"
}

# Whether the program started as $pid has ended.
program_ended() { ! kill -0 "$pid" 2>/dev/null; }
