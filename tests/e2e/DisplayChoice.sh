#!/usr/bin/env bash
# The display the program watches is the one Qt took. With an X server and a Wayland compositor
# both named, each of them alive or gone, in an X11 and in a Wayland session, for each way
# QT_QPA_PLATFORM may choose, the program shows its window on the display Qt connected to and
# runs on, or, where Qt connected to none, says so in one line and ends with exit 1. A platform
# whose screen cannot be had ends the same way, never by an abort. A window on X11 is drawn as
# it is where only X11 is named, also after Qt gave up on another platform first: that one's
# end takes nothing with it, the design's fonts least of all.
#   DisplayChoice.sh <program> <platform probe> <window shot>
# Where the session alone leads Qt, its choice is the build's (Debian's Qt 6.4 tries Wayland
# first in either session): a bare Qt application, the probe, tells which it takes.
# Every row is tried and told; the test fails at the end if any gave another outcome.
set -euo pipefail
program="$(readlink -f "$1")" probe="$(readlink -f "$2")" window_shot="$(readlink -f "$3")"
here="$(dirname "$(readlink -f "$0")")"
work="$(mktemp -d)"
xvfb="" pid="" weston=""
cleanup() {
  for p in "$pid" "$weston" "$xvfb"; do [ -n "$p" ] && { kill -9 "$p"; wait "$p"; } 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM QT_SCALE_FACTOR WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE XDG_CURRENT_DESKTOP \
  XDG_SESSION_DESKTOP
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
source "$here/../support/testlib.sh"
command -v weston >/dev/null && compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*.so" >/dev/null ||
  { echo "skip: weston or Qt's Wayland client is not installed"; exit 77; }

# The displays: an X server and a compositor that answer, and for each a name that nothing
# answers at.
start_private_x "$work/display"
live_x="$DISPLAY"
dead_x=":$((5000 + RANDOM % 1000))"
while [ -e "/tmp/.X11-unix/X${dead_x#:}" ] || DISPLAY="$dead_x" x_answers; do dead_x=":$((${dead_x#:} + 1))"; done
live_wayland="lettrino-$$-live" dead_wayland="lettrino-$$-gone"
weston --backend=headless-backend.so --socket="$live_wayland" --idle-time=0 >"$work/weston.log" 2>&1 &
weston=$!
wait_until 10 test -S "$XDG_RUNTIME_DIR/$live_wayland" || { cat "$work/weston.log"; fail "weston did not start"; }

# libwayland's protocol log, on stderr beside the program's own lines: "[<time>] <message>".
protocol_line='^\[ *[0-9]+\.[0-9]+\]'
drawn_on_wayland() { grep -Eq 'wl_surface[@#][0-9]+\.attach\(wl_buffer' "$work/err" 2>/dev/null; }
shown_on_x() { [ -n "$(DISPLAY="$live_x" xdotool search --onlyvisible --name '^Lettrino$' 2>/dev/null | head -n 1)" ]; }
# Sets outcome to where the program's window is, or to how it ended, once one of them is so.
outcome_known() {
  if shown_on_x; then outcome=x11
  elif drawn_on_wayland; then outcome=wayland
  elif program_ended; then outcome=end
  else return 1
  fi
}
own_lines() { grep -Ev "$protocol_line" "$work/err" || true; }

# Sets difference to how far the program's window on X11 is from the one drawn with X11 alone,
# empty if it is the same.
drawn_as_alone() {
  local window
  difference=""
  window="$(DISPLAY="$live_x" xdotool search --onlyvisible --name '^Lettrino$' | head -n 1)"
  DISPLAY="$live_x" "$window_shot" grab "$window" "$work/shot.png" || { difference="not grabbed"; return; }
  [ -s "$work/alone.png" ] || { cp "$work/shot.png" "$work/alone.png"; return; }
  difference="$(DISPLAY="$live_x" "$window_shot" compare "$work/shot.png" "$work/alone.png")"
  [ "$difference" != 0.00 ] || difference=""
}

# Starts the program in the environment given and sets seen to what came of it: "x11" or
# "wayland" for a window there, drawn and still running a second later, then ended by SIGTERM
# with exit 0; "end" for exit 1 with one line of its own saying there is no display; otherwise
# a description of what happened instead.
try_row() {
  local code
  rm -rf "$work/game" && mkdir "$work/game"
  (cd "$work/game" && exec env WAYLAND_DEBUG=client "$@" "$program") >"$work/out" 2>"$work/err" &
  pid=$!
  outcome=""
  wait_until 60 outcome_known || outcome=none
  case "$outcome" in
    x11 | wayland)
      sleep 1
      if program_ended; then
        wait "$pid" && code=0 || code=$?
        seen="window on $outcome, then exit $code: $(own_lines | head -c 300)"
      else
        difference=""
        [ "$outcome" != x11 ] || drawn_as_alone
        kill -TERM "$pid"
        wait "$pid" && code=0 || code=$?
        [ -n "$difference" ] && seen="window on x11 drawn otherwise than with X11 alone (mean difference $difference)" ||
          seen="$outcome"
        [ "$code" -eq 0 ] || seen="window on $outcome, exit $code after SIGTERM"
        ! own_lines | grep -q "^$(basename "$program"):" || seen="window on $outcome, said: $(own_lines | head -c 300)"
      fi ;;
    end)
      wait "$pid" && code=0 || code=$?
      seen="end"
      [ "$code" -eq 1 ] && [ "$(own_lines | wc -l)" -eq 1 ] && own_lines | grep -q "keine grafische Anzeige" ||
        seen="exit $code$([ "$code" -le 128 ] || echo " (SIG$(kill -l $((code - 128))))"): $(own_lines | head -c 500 | tr '\n' '|')" ;;
    none)
      kill -9 "$pid"
      wait "$pid" 2>/dev/null || true
      seen="no window and no end in 60 s" ;;
  esac
  pid=""
}

# What a bare Qt application takes in the environment given: x11, wayland, or end.
qt_takes() {
  local taken
  taken="$(cd "$work" && timeout 30 env "$@" "$probe" 2>/dev/null)" || true
  case "$taken" in
    xcb) echo x11 ;;
    wayland*) echo wayland ;;
    *) echo end ;;
  esac
}

wrong=0
check_row() {
  local wanted="$1" name="$2"
  shift 2
  [ "$wanted" != qt ] || { wanted="$(qt_takes "$@")" && name+=" (Qt takes $wanted)"; }
  try_row "$@"
  if [ "$seen" = "$wanted" ]; then
    echo "ok: [$name] $seen"
  else
    echo "WRONG: [$name] wanted $wanted, got $seen"
    wrong=$((wrong + 1))
  fi
}

# The window on X11 with nothing else named, which every window on X11 below is compared with.
rm -f "$work/alone.png"
check_row x11 "X11 alone, QT_QPA_PLATFORM=xcb" DISPLAY="$live_x" QT_QPA_PLATFORM=xcb
[ -s "$work/alone.png" ] || fail "no window on X11 alone"

# Both displays named: X11 and Wayland each alive or gone, the session of either kind, and
# QT_QPA_PLATFORM unset, one system, or a list of both in either order. Wanted: where Qt
# connects, as that order makes it, or "qt" where the session and the build decide; "end" where
# it connects to neither.
while read -r x wayland session platform wanted; do
  [ -n "$x" ] && [ "${x:0:1}" != "#" ] || continue
  display="$([ "$x" = alive ] && echo "$live_x" || echo "$dead_x")"
  socket="$([ "$wayland" = alive ] && echo "$live_wayland" || echo "$dead_wayland")"
  setting=(DISPLAY="$display" WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE="$session")
  [ "$platform" = - ] || setting+=(QT_QPA_PLATFORM="$platform")
  check_row "$wanted" "X11 $x, Wayland $wayland, $session session, QT_QPA_PLATFORM=$platform" "${setting[@]}"
done <<'EOF'
# X11  Wayland session  QT_QPA_PLATFORM  wanted
alive  alive    x11     -                qt
alive  dead     x11     -                qt
dead   alive    x11     -                qt
dead   dead     x11     -                qt
alive  alive    wayland -                qt
alive  dead     wayland -                qt
dead   alive    wayland -                qt
dead   dead     wayland -                qt
alive  alive    x11     xcb              x11
alive  dead     x11     xcb              x11
dead   alive    x11     xcb              end
dead   dead     x11     xcb              end
alive  alive    wayland xcb              x11
alive  dead     wayland xcb              x11
dead   alive    wayland xcb              end
dead   dead     wayland xcb              end
alive  alive    x11     wayland          wayland
alive  dead     x11     wayland          end
dead   alive    x11     wayland          wayland
dead   dead     x11     wayland          end
alive  alive    wayland wayland          wayland
alive  dead     wayland wayland          end
dead   alive    wayland wayland          wayland
dead   dead     wayland wayland          end
alive  alive    x11     xcb;wayland      x11
alive  dead     x11     xcb;wayland      x11
dead   alive    x11     xcb;wayland      wayland
dead   dead     x11     xcb;wayland      end
alive  alive    wayland xcb;wayland      x11
alive  dead     wayland xcb;wayland      x11
dead   alive    wayland xcb;wayland      wayland
dead   dead     wayland xcb;wayland      end
alive  alive    x11     wayland;xcb      wayland
alive  dead     x11     wayland;xcb      x11
dead   alive    x11     wayland;xcb      wayland
dead   dead     x11     wayland;xcb      end
alive  alive    wayland wayland;xcb      wayland
alive  dead     wayland wayland;xcb      x11
dead   alive    wayland wayland;xcb      wayland
dead   dead     wayland wayland;xcb      end
EOF

# Platforms without a display to lose, whose screen cannot be had here: no framebuffer (or one
# that is no framebuffer), no EGL device, no such plugin. The displays stay named and alive.
# linuxfb's own choice and eglfs are tried only on a machine without the devices they would
# take, never drawing on a real console.
platforms=(linuxfb:fb=/dev/null linuxfb:fb=/dev/lettrino-none lettrino-none)
compgen -G "/dev/fb*" >/dev/null || platforms+=(linuxfb)
[ -e /dev/dri ] || platforms+=(eglfs)
for platform in "${platforms[@]}"; do
  check_row end "QT_QPA_PLATFORM=$platform" DISPLAY="$live_x" WAYLAND_DISPLAY="$live_wayland" QT_QPA_PLATFORM="$platform"
done

[ "$wrong" -eq 0 ] || fail "$wrong rows gave another outcome than wanted"
