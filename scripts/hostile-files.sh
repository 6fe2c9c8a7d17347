#!/usr/bin/env bash
# Hostile save files on the real program under a real X server (Xvfb, under openbox if it is
# installed), driven with xdotool as a player would: each trial prints how long "Laden" took,
# when the progress box appeared, the process's peak memory, and whether the program lived.
#
#   scripts/hostile-files.sh build/app/Lettrino [trial ...]
#
# Trials: cancel (a 200 MB file of saved deals, "Abbrechen" after CANCEL_AFTER seconds, then
# "Speichern" and "Neues Spiel"), full (the same file loaded to its end, then "Neues Spiel";
# minutes and about 8 GB), caption (a caption of 1 GiB held in a sparse file, loaded and saved
# back), named (40,000 records that each name their tile), hundred (a save of 100,000 tiles:
# "Laden", then "Neue Buchstaben" and a tile dragged on the full window, each timed to idle).
# Without a trial: cancel caption named.
# Files go to a scratch folder under TMPDIR and are removed at the end.
set -euo pipefail
program="$(readlink -f "$1")"
shift
trials=("${@:-cancel caption named}")
read -r -a trials <<<"${trials[*]}"
cancelAfter="${CANCEL_AFTER:-10}"
work="$(mktemp -d)"
xvfb="" wm="" app=""
cleanup() {
  for p in "$app" "$wm" "$xvfb"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# Writes a save file of one of the kinds that tests/support/savefile.py lists.
generate() { python3 "$(dirname "$(readlink -f "$0")")/../tests/support/savefile.py" "$@"; }

start_x() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(tr -d '\n' <"$work/display")"
  if command -v openbox >/dev/null; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    sleep 1
  fi
}

now() { date +%s.%N; }
since() { echo "$(now) - $1" | bc; }
peak() { awk '/VmHWM/ {printf "%.0f MB", $2 / 1024}' "/proc/$app/status" 2>/dev/null || echo "?"; }
cpu() { awk '{print $14 + $15}' "/proc/$app/stat" 2>/dev/null || echo gone; }
alive() { kill -0 "$app" 2>/dev/null && echo alive || echo DEAD; }

start_app() {
  (cd "$1" && exec "$program" >/dev/null 2>"$work/stderr") &
  app=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Lettrino$' 2>/dev/null | head -1) && [ -n "$win" ] && break
    sleep 0.1
  done
  sleep 0.5
}
stop_app() { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; app=""; }
# A click at a point of the window's client area.
click() { xdotool mousemove --window "$win" "$1" "$2" sleep 0.2 click 1; }
laden() { click 467 372; }
buchstaben() { click 248 372; }
neues_spiel() { click 150 372; }
speichern() { click 387 372; }
box() { xdotool search --onlyvisible --name '^Lettrino$' 2>/dev/null | grep -vx "$win" | head -1 || true; }
# Waits until the program has used no processor for a second and a half; prints the seconds
# since $1 at which that began, and when the progress box was first seen.
settle() {
  local start=$1 last idle=0 seen="" c
  last=$(cpu)
  while :; do
    sleep 0.25
    [ "$(alive)" = alive ] || { echo "DEAD after $(since "$start") s"; return 1; }
    if [ -z "$seen" ] && [ -n "$(box)" ]; then seen=$(printf ' (the box seen after %.1f s)' "$(since "$start")"); fi
    c=$(cpu)
    if [ "$c" = "$last" ]; then idle=$((idle + 1)); else idle=0; fi
    last=$c
    [ "$idle" -ge 6 ] && { printf '%.1f s%s' "$(echo "$(since "$start") - 1.5" | bc)" "$seen"; return 0; }
  done
}
# "Laden", timed until the program is idle, with the processor time it took.
laden_timed() {
  local t0 c0
  c0=$(cpu)
  t0=$(now)
  laden
  echo "  Laden done after $(settle "$t0"), $(( ($(cpu) - c0) / 100 )) s of processor; peak $(peak); $(alive)"
}
records() { python3 -c "import sys; print(open(sys.argv[1], 'rb').read().count(b'TPF0'))" "$1"; }

# "Neues Spiel" after a trial, and "Speichern" of its twenty tiles into the folder given.
new_game_then_save() {
  local t0
  t0=$(now)
  neues_spiel
  echo "  Neues Spiel done after $(settle "$t0"); $(alive)"
  speichern
  sleep 2
  echo "  then Speichern: $(stat -c %s "$1/Lettrino.dat") bytes; $(alive)"
}

trial_cancel() {
  mkdir -p "$work/cancel"
  generate game "$work/cancel/Lettrino.dat" 200000000
  echo "cancel: 200 MB, $(records "$work/cancel/Lettrino.dat") tiles; Abbrechen after $cancelAfter s"
  start_app "$work/cancel"
  local t0 b
  t0=$(now)
  laden
  sleep "$cancelAfter"
  b=$(box)
  [ -n "$b" ] || { echo "  no box after $cancelAfter s"; stop_app; return; }
  eval "$(xdotool getwindowgeometry --shell "$b")"
  t0=$(now)
  xdotool mousemove --window "$b" $((WIDTH - 52)) $((HEIGHT - 27)) sleep 0.2 click 1
  while [ -n "$(box)" ]; do sleep 0.05; done
  printf '  box gone %.1f s after Abbrechen\n' "$(since "$t0")"
  echo "  program idle $(settle "$t0") after Abbrechen; peak $(peak); $(alive)"
  t0=$(now)
  speichern
  echo "  Speichern done after $(settle "$t0"): $(records "$work/cancel/Lettrino.dat") tiles kept"
  new_game_then_save "$work/cancel"
  stop_app
  rm -rf "$work/cancel"
}

trial_full() {
  mkdir -p "$work/full"
  generate game "$work/full/Lettrino.dat" 200000000
  echo "full: 200 MB, $(records "$work/full/Lettrino.dat") tiles, loaded to the end"
  start_app "$work/full"
  local t0
  t0=$(now)
  laden
  echo "  Laden done after $(settle "$t0"); peak $(peak); $(alive)"
  new_game_then_save "$work/full"
  stop_app
  rm -rf "$work/full"
}

trial_caption() {
  mkdir -p "$work/caption"
  generate caption "$work/caption/Lettrino.dat" $((1 << 30))
  cp --sparse=always "$work/caption/Lettrino.dat" "$work/caption.orig"
  echo "caption: one tile with a caption of 1 GiB ($(du -k "$work/caption.orig" | cut -f1) KB on disk)"
  start_app "$work/caption"
  local t0
  t0=$(now)
  laden
  echo "  Laden done after $(settle "$t0"); peak $(peak); $(alive)"
  t0=$(now)
  speichern
  echo "  Speichern done after $(settle "$t0"); peak $(peak); $(alive)"
  cmp -s "$work/caption/Lettrino.dat" "$work/caption.orig" && echo "  saved back byte for byte" || echo "  SAVED BYTES DIFFER"
  stop_app
  rm -rf "$work/caption" "$work/caption.orig"
}

trial_named() {
  mkdir -p "$work/named"
  generate named "$work/named/Lettrino.dat" 40000
  echo "named: 40,000 tiles, each with a name of its own"
  start_app "$work/named"
  laden_timed
  stop_app
  rm -rf "$work/named"
}

trial_hundred() {
  mkdir -p "$work/hundred"
  generate tiles "$work/hundred/Lettrino.dat" 100000
  echo "hundred: $(records "$work/hundred/Lettrino.dat") tiles"
  start_app "$work/hundred"
  laden_timed
  local t0
  t0=$(now)
  buchstaben
  echo "  Neue Buchstaben done after $(settle "$t0"); $(alive)"
  # The top tile of the row just dealt, dragged down by a hundred pixels.
  t0=$(now)
  xdotool mousemove --window "$win" 45 45 sleep 0.2 mousedown 1 mousemove --window "$win" 45 95 \
    sleep 0.1 mousemove --window "$win" 45 145 sleep 0.1 mouseup 1
  echo "  a tile dragged: done after $(settle "$t0"); $(alive)"
  t0=$(now)
  speichern
  echo "  Speichern done after $(settle "$t0"): $(records "$work/hundred/Lettrino.dat") tiles saved"
  stop_app
  rm -rf "$work/hundred"
}

start_x
for t in "${trials[@]}"; do "trial_$t"; done
