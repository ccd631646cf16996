#!/usr/bin/env bash
# Starts the Standalone on a virtual display with a settings file whose saved plug-in state JUCE's
# own reader cannot survive (a byte count that allocates without end, or a negative one), and
# checks for each that the window opens, that the bad file is kept aside with a message in the
# log, and that the next start finds good settings and opens again: no crash loop.
# Usage: standalone_settings_test.sh <Standalone program>
set -euo pipefail
app=$1
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/standalone_window.sh"

fail() {
  echo "FAILED ($case): $1"
  for log in "$HOME"/log*; do echo "--- $log"; cat "$log"; done
  exit 1
}

for case in "4294967295." "-1." "12345678901234567890."; do
  export HOME="$work/home${case%.}"
  mkdir -p "$HOME/.config"
  settings="$HOME/.config/Kavro.settings"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n  <VALUE name="filterState" val="%sAAAA"/>\n</PROPERTIES>\n' \
    "$case" >"$settings"
  cp "$settings" "$HOME/original"

  start "$HOME/log-first"
  cmp -s "$HOME/original" "$settings.damaged" || fail "the bad file was not kept aside"
  grep -q "Kavro.settings cannot be used: its saved plug-in state is damaged" "$HOME/log-first" \
    || fail "no message in the log"
  quit

  start "$HOME/log-second"
  quit
  ! grep -q "cannot be used" "$HOME/log-second" || fail "the second start found bad settings"
  [ "$(ls "$HOME/.config" | grep -c damaged)" -eq 1 ] || fail "the second start moved the settings aside"
  echo "ok: $case"
done
