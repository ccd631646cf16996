#!/usr/bin/env bash
# Ends the real Standalone as systems do: an interrupt (Ctrl+C), a termination (kill), a hang-up,
# the bursts of them a logout and a closed terminal send, a burst whose tail outlasts the shutdown,
# and a hang-up it was started deaf to (nohup). Before each, B switches bypass over; each must end
# it cleanly and promptly, and the next start must show what was switched, also when the settings
# file cannot be written whole (a file size limit, as on a full disk): the last whole file then
# stays. The cases that end it by signals alone also move its window: the settings file must hold
# the window's place, and every later start must open the window there. A repeat more than a
# second after the first signal ends a shutdown that hangs at once, with 128 + the signal as its
# status: a termination then a hang-up, and Ctrl+C pressed every 0.6 s, which the third ends.
# Runs on a virtual display (virtual-displays.sh); every start leaves its log, how it ended and its
# pictures in the output folder.
# Usage: standalone_signals_test.sh <Standalone program> <kavro_standalone_editor_check> <output folder>
set -euo pipefail
app="$1" check="$2" out="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
HOME="$(mktemp -d)"
export HOME
settings="$HOME/.config/Kavro.settings"
pid="" xserver="" terminal="" place=""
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

# start [wrapper...]: starts the Standalone through exit_status.pl, behind the wrapper if one is
# given, and waits for its window.
start() {
  reports
  "$@" perl "$here/exit_status.pl" "$ended" "$app" >"$out/log-$step" 2>&1 &
  started
}

# Where exit_status.pl reports how this step's Standalone ended, and its process id.
reports() {
  ended="$out/ended-$step"
  rm -f "$ended" "$ended.pid"
}

# Takes the started Standalone's process id, clicks its editor, which gives the editor the keys,
# and checks that it shows the plug-in state that the previous case saved.
started() {
  for _ in $(seq 1 100); do
    [ -s "$ended.pid" ] && break
    sleep 0.05
  done
  pid=$(cat "$ended.pid") || fail "it did not start"
  # Its own window, within thirty seconds. The windows of the Standalone before may still be
  # going, and a search that meets one going fails: it is tried again.
  wid=""
  for _ in $(seq 1 300); do
    wid=$(xdotool search --onlyvisible --pid "$pid" --name "^Kavro$" 2>/dev/null | head -1) || true
    [ -z "$wid" ] || break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window opened"
  # The editor lies at the bottom of the window, inside a one-pixel frame.
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ -z "$place" ] || [ "$X $Y" = "$place" ] || fail "the window opened at $X $Y, not at $place where it was left"
  local frame=$(( (WIDTH - 800) / 2 ))
  xdotool mousemove $(( X + frame + 500 )) $(( Y + HEIGHT - frame - 40 )) click 1
  expect "$scene"
  [ -z "$previous" ] || echo "ok: $previous keeps the plug-in's state"
}

# A file size limit of half the settings file's size, with the signal that a write past it sends
# ignored, so that the write comes back short, as on a full disk.
limited() {
  ulimit -f $(( $(stat -c %s "$settings") / 2048 ))
  trap '' XFSZ
  "$@"
}

# Starts the Standalone in the foreground of an interactive bash on a terminal of its own, closed
# by closing the file descriptor $terminal.
start_in_terminal() {
  reports
  local command
  command="$(printf '%q ' perl "$here/exit_status.pl" "$ended" "$app")>$(printf '%q' "$out/log-$step") 2>&1"
  exec {terminal}> >(python3 "$here/closed_terminal.py" "$command")
  started
}

flip() {
  if [ "$scene" = default ]; then scene=bypass; else scene=default; fi
}

# Switches bypass over with B.
switch() {
  xdotool key b
  flip
  expect "$scene"
}

# Moves the window to a new place, which its going saves. The key that switch presses comes to
# the Standalone after the move.
moves=0
move() {
  moves=$(( moves + 1 ))
  place="$(( 320 + 13 * moves )) $(( 210 + 12 * moves ))"
  xdotool windowmove "$wid" $place
}

# The value the settings file holds under a name.
saved() {
  sed -n "s/^ *<VALUE name=\"$1\" val=\"\([^\"]*\)\".*/\1/p" "$settings"
}

# The settings file holds the window's place.
kept_place() {
  local x y
  x=$(saved windowX) y=$(saved windowY)
  [ "$x $y" = "$place" ] || fail "the settings file holds the window at \"$x $y\", not at $place"
}

# Sends the signals, unless the Standalone has ended, each as soon as the one before is taken (two
# of a kind still pending are one), as a system sends a burst.
send() {
  local signal
  for signal in "$@"; do
    kill -s "$signal" "$pid" 2>/dev/null || return 0
    for _ in {1..1000}; do pending || break; done
  done
}

# Sends the signal over and over, each as soon as the one before is taken, for the given
# milliseconds or until the Standalone has ended.
keep_sending() {
  local until=$(( ${EPOCHREALTIME/./} + $2 * 1000 ))
  while (( ${EPOCHREALTIME/./} < until )) && [ ! -s "$ended" ]; do
    send "$1"
  done
}

# Whether a signal waits for the Standalone; builtins only, so that the next follows at once.
pending() {
  local line
  while read -r line; do
    [[ $line =~ ^(SigPnd|ShdPnd):[[:space:]]*0*[1-9a-f] ]] && return 0
  done 2>/dev/null <"/proc/$pid/status"
  return 1
}

# The Standalone ends within five seconds, as expected ("exit N" or "signal N").
ends() {
  for _ in $(seq 1 50); do
    [ -s "$ended" ] && break
    sleep 0.1
  done
  [ -s "$ended" ] || fail "it still runs five seconds later"
  pid=""
  [ "$(cat "$ended")" = "$1" ] || fail "it ended with $(cat "$ended"), not $1"
}

# Each case starts the Standalone its own way, checks that it shows the plug-in state the case
# before saved, switches bypass over and ends it. The cases up to the cut-short write leave bypass
# on, which a lost settings file would turn off.
scene=default previous=""
for signals in INT TERM HUP "TERM HUP" "HUP HUP" "INT INT"; do
  step="${signals// /-}"
  start
  move
  switch
  send $signals
  ends "exit 0"
  kept_place
  previous="SIG${signals// / then SIG}"
done

# The tail of a burst outlasts the shutdown: hang-ups back to back for 0.9 s after a termination,
# so that some come after the shutdown is over, when the process is about to end.
step=burst-tail
start
move
switch
send TERM
keep_sending HUP 900
ends "exit 0"
kept_place
previous="SIGTERM then SIGHUP for 0.9 s"

# Closing the terminal: bash passes a hang-up on to its foreground job, and the kernel sends one too.
step=terminal
start_in_terminal
switch
exec {terminal}>&-
ends "exit 0"
previous="a closed terminal"

# A file size limit lets no whole settings file through: the last whole one stays as it was, and
# the next start takes it.
step=cut-short
start limited
cp "$settings" "$HOME/whole"
switch
send TERM
ends "exit 0"
cmp -s "$HOME/whole" "$settings" || fail "the last whole settings file was not kept"
! ls -A "$HOME/.config" | grep -q "^\.\?Kavro\.settings." || fail "the write left $(ls -A "$HOME/.config")"
flip # the switch could not be saved
previous="a settings write cut short"

# Started under nohup, a hang-up leaves it running, and a termination still saves.
step=nohup
start nohup
[ ! -e "$settings.damaged" ] || fail "the settings written cut short were set aside"
send HUP
switch
kill -0 "$pid" 2>/dev/null || fail "a hang-up it was started deaf to ended it"
send TERM
ends "exit 0"
previous="SIGTERM after a SIGHUP it was started deaf to"

# hangs <seconds apart> <status> <signals...>: stops the X server a second before the first
# signal, so that the shutdown that signal asks for hangs, and sends the signals that far apart.
# Those within a second of the first are the same request: the Standalone still runs when the next
# comes. The first one later ends it at once, with <status>. virtual-displays.sh runs this script
# beside the server.
xserver=$(pgrep -P "$PPID" -x Xvfb)
hangs() {
  local apart="$1" status="$2" signal
  shift 2
  start
  kill -STOP "$xserver"
  sleep 1
  send "$1"
  shift
  for signal; do
    sleep "$apart"
    [ ! -s "$ended" ] || fail "it ended with $(cat "$ended") before SIG$signal came $apart s later"
    send "$signal"
  done
  ends "$status"
  kill -CONT "$xserver"
}

step=hanging
hangs 1.5 "exit 129" TERM HUP
echo "ok: a repeat a second and a half later ends a hanging shutdown at once"
previous="a hanging shutdown ended by a repeat"

step=hanging-ctrl-c
hangs 0.6 "exit 130" INT INT INT
echo "ok: Ctrl+C every 0.6 s ends a hanging shutdown at the third"
