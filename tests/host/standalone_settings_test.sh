#!/usr/bin/env bash
# Starts the Standalone on a virtual display with a settings file whose saved plug-in state JUCE's
# own reader cannot survive (a byte count that allocates without end, or a negative one), and
# checks for each that the window opens, that the bad file is kept aside with a message in the
# log, and that the next start finds good settings and opens again: no crash loop.
# Usage: standalone_settings_test.sh <Standalone program>
set -euo pipefail
app=$1
work=$(mktemp -d)
pid=""
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED ($case): $1"
  for log in "$HOME"/log*; do echo "--- $log"; cat "$log"; done
  exit 1
}

# Starts the Standalone and waits up to 30 seconds for its window titled "Kavro".
start() {
  "$app" >"$HOME/$1" 2>&1 &
  pid=$!
  for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || fail "the Standalone ended before its window opened"
    if xwininfo -root -tree 2>/dev/null | grep -q '"Kavro"'; then
      return 0
    fi
    sleep 0.5
  done
  fail "no window opened"
}

# JUCE quits on an interrupt.
quit() {
  kill -INT "$pid"
  timeout 30 tail --pid="$pid" -f /dev/null || fail "the Standalone did not quit"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "the Standalone ended with status $status"
}

for case in "4294967295." "-1." "12345678901234567890."; do
  export HOME="$work/home${case%.}"
  mkdir -p "$HOME/.config"
  settings="$HOME/.config/Kavro.settings"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n  <VALUE name="filterState" val="%sAAAA"/>\n</PROPERTIES>\n' \
    "$case" >"$settings"
  cp "$settings" "$HOME/original"

  start log-first
  cmp -s "$HOME/original" "$settings.damaged" || fail "the bad file was not kept aside"
  grep -q "Kavro.settings cannot be used: its saved plug-in state is damaged" "$HOME/log-first" \
    || fail "no message in the log"
  quit

  start log-second
  quit
  ! grep -q "cannot be used" "$HOME/log-second" || fail "the second start found bad settings"
  [ "$(ls "$HOME/.config" | grep -c damaged)" -eq 1 ] || fail "the second start moved the settings aside"
  echo "ok: $case"
done
