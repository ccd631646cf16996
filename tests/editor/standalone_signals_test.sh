#!/usr/bin/env bash
# Ends the real Standalone with the signals a system sends it: an interrupt (Ctrl+C), a termination
# (a logout, kill) and a hang-up (its terminal closed). Before each, B switches bypass over; each
# must end it cleanly and promptly, and the next start must show what was switched. Two signals
# while it hangs on its way out end it at once, with the status of the signal. Runs on a virtual
# display (virtual-displays.sh); every start leaves its log and pictures in the output folder.
# Usage: standalone_signals_test.sh <Standalone program> <kavro_standalone_editor_check> <output folder>
set -euo pipefail
app="$1" check="$2" out="$3"
HOME="$(mktemp -d)"
export HOME
pid="" xserver=""
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  [ -z "$xserver" ] || kill -CONT "$xserver" 2>/dev/null || true
  rm -rf "$HOME"
}
trap cleanup EXIT
mkdir -p "$out"

fail() {
  echo "FAILED ($step): $1"
  exit 1
}

# The editor shows the scene within ten seconds (fades end within one).
expect() {
  for _ in $(seq 1 20); do
    "$check" "$wid" "$out/$step-$1.png" "$1" >/dev/null && return 0
    sleep 0.5
  done
  fail "the editor does not show $1"
}

# Starts the Standalone and clicks its editor, which gives the editor the keys.
start() {
  "$app" >"$out/log-$step" 2>&1 &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Kavro$" | head -1)
  [ -n "$wid" ] || fail "no window opened"
  # The editor lies at the bottom of the window, inside a one-pixel frame.
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  local frame=$(( (WIDTH - 800) / 2 ))
  xdotool mousemove $(( X + frame + 500 )) $(( Y + HEIGHT - frame - 40 )) click 1
}

# Sends the signal, unless the Standalone has ended, and waits until it has taken it: two of a
# kind still pending are one.
send() {
  kill -s "$1" "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    grep -qE "^(SigPnd|ShdPnd):\s*0*[1-9a-f]" "/proc/$pid/status" 2>/dev/null || return 0
    sleep 0.1
  done
}

# The Standalone ends within five seconds, with the status.
ends() {
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  ! kill -0 "$pid" 2>/dev/null || fail "it still runs five seconds later"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq "$1" ] || fail "it ended with status $status, not $1"
}

step=first
start
expect default
scene=default
for signal in INT TERM HUP; do
  step="$signal"
  xdotool key b
  if [ "$scene" = default ]; then scene=bypass; else scene=default; fi
  expect "$scene"
  send "$signal"
  ends 0
  step="after-$signal"
  start
  expect "$scene"
  echo "ok: SIG$signal keeps the plug-in's state"
done

# A shutdown that hangs: with the X server stopped, the Standalone cannot take its window down.
# virtual-displays.sh runs this script beside the server.
xserver=$(pgrep -P "$PPID" -x Xvfb)
for signal in INT TERM HUP; do
  step="twice-$signal"
  [ -n "$pid" ] || start
  kill -STOP "$xserver"
  send "$signal"
  send "$signal"
  ends $(( 128 + $(kill -l "$signal") ))
  kill -CONT "$xserver"
  echo "ok: a second SIG$signal ends a hanging shutdown at once"
done
