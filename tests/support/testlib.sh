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
# file given, answering once this returns; its screen's size and depth are 1024x768x24 unless a
# second argument gives others. Sets xvfb to its process and exports DISPLAY. It does not reset
# when its last client goes: a program or window manager started during a reset cannot connect,
# and without a window manager the program that ends is often the last client.
#
# Xvfb writes the number once it listens, after it has compiled its keymap and read its fonts,
# which on a busy machine takes seconds: what is waited for is the number, or Xvfb's end, not a
# time. One that ends without a number (another server took the number it was taking) is
# started again, twice at the most; what the last one said is in the failure.
start_private_x() {
  local try
  for try in 1 2 3; do
    rm -f "$1"
    Xvfb -displayfd 3 -noreset -screen 0 "${2:-1024x768x24}" -nolisten tcp 3>"$1" >"$1.log" 2>&1 &
    xvfb=$!
    wait_until 120 x_numbered_or_gone "$1" || fail "Xvfb wrote no display number within 120 s: $(tail -n 5 "$1.log")"
    [ ! -s "$1" ] || break
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
  done
  [ -s "$1" ] || fail "Xvfb did not start: $(tail -n 5 "$1.log")"
  export DISPLAY=":$(head -n 1 "$1")"
  wait_until 60 x_answers || fail "Xvfb on $DISPLAY does not answer"
}
# Whether the Xvfb started as $xvfb has written its display number to the file given, or ended.
x_numbered_or_gone() { [ -s "$1" ] || ! kill -0 "$xvfb" 2>/dev/null; }
# The script's X server killed at once, as a display that is lost.
kill_x() {
  kill -9 "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
}

# Whether the program started as $pid has ended.
program_ended() { ! kill -0 "$pid" 2>/dev/null; }

# Sets window to the program's main window, if it shows; true too once the program has ended.
window_or_end() {
  window="$(xdotool search --onlyvisible --name '^Lettrino$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] || program_ended
}

# Waits up to a minute for the program started as $pid to show its main window, and sets
# window to it; fails (returns 1) if the program ends or the minute passes without it.
wait_for_window() {
  window=""
  wait_until 60 window_or_end || true
  [ -n "$window" ]
}

# The client area's size and its top-left corner on the screen: width, height, client_x and
# client_y, of the window in $window.
client_geometry() {
  local info
  info="$(xwininfo -id "$window")"
  width="$(awk '/Width:/ {print $2}' <<<"$info")"
  height="$(awk '/Height:/ {print $2}' <<<"$info")"
  client_x="$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")"
  client_y="$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")"
}

# Whether a window manager has announced itself on the root window.
wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts the window manager named (xfwm4 or openbox) on the display, sets wm to its process
# and waits for it to run; on a busy machine that can take a while.
start_wm() {
  case "$1" in
    xfwm4) xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 & ;;
    openbox) openbox --sm-disable >/dev/null 2>&1 & ;;
    *) fail "no window manager $1" ;;
  esac
  wm=$!
  wait_until 90 wm_runs || fail "$1 did not start"
  sleep 0.5
}

# Ends the window manager and the X server that start_wm and start_private_x started.
stop_x() {
  [ -n "${wm:-}" ] && { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; }
  [ -n "${xvfb:-}" ] && { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
  wm="" xvfb=""
}

# Switches accessibility on, as a screen reader does, on the script's own session bus, with the
# accessibility bus started beneath the script's own XDG_RUNTIME_DIR and for its display. The
# session bus starts that bus when first asked, in the environment the session bus itself was
# started in, unless told another: then the accessibility bus of every such session would
# listen at one path, the user's own (~/.cache/at-spi/bus, or bus_0 in the user's runtime
# folder), and a program would join that of another test or of the user's desktop.
enable_private_accessibility() {
  local name pairs="" address
  for name in DISPLAY XDG_RUNTIME_DIR HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME GSETTINGS_BACKEND; do
    [ -z "${!name:-}" ] || pairs+="${pairs:+,}$name,${!name}"
  done
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.UpdateActivationEnvironment "dict:string:string:$pairs" >/dev/null
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
  address="$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress)"
  [[ "$address" == *"unix:path=$XDG_RUNTIME_DIR/"* ]] ||
    fail "the accessibility bus is not the test's own: $address"
}
