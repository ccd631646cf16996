#!/usr/bin/env bash
# Starts the Standalone without a display, with DISPLAY unset and with DISPLAY naming a display no
# X server runs, and checks that it says so in one line on standard error, ends with status 1
# within seconds, and leaves its settings file as it was.
# Usage: standalone_no_display_test.sh <Standalone program>
set -euo pipefail
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A display number that no X server here uses.
free_display=97
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
  free_display=$((free_display + 1))
done

check() {
  local case=$1 expected=$2
  shift 2
  export HOME="$work/$case"
  mkdir -p "$HOME/.config"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n  <VALUE name="windowX" val="10"/>\n</PROPERTIES>\n' \
    >"$HOME/.config/Kavro.settings"
  cp -p "$HOME/.config/Kavro.settings" "$work/original"

  local status=0
  env "$@" timeout 30 "$app" >"$work/out" 2>"$work/err" || status=$?
  fail() {
    echo "FAILED ($case): $1"
    echo "--- standard error"; cat "$work/err"
    echo "--- standard output"; cat "$work/out"
    exit 1
  }
  [ "$status" -ne 124 ] || fail "it hangs"
  [ "$status" -eq 1 ] || fail "it ended with status $status, not 1"
  [ "$(grep -c . "$work/err")" -eq 1 ] || fail "standard error does not hold one line"
  grep -qF "$expected" "$work/err" || fail "the message does not say: $expected"
  cmp -s "$work/original" "$HOME/.config/Kavro.settings" || fail "the settings file changed"
  [ "$(stat -c %Y "$work/original")" = "$(stat -c %Y "$HOME/.config/Kavro.settings")" ] \
    || fail "the settings file was written"
  [ "$(ls -A "$HOME/.config")" = "Kavro.settings" ] || fail "other files appeared beside the settings"
  echo "ok: $case"
}

check unset "DISPLAY is unset" -u DISPLAY
check no-server "the display \":$free_display\" cannot be opened" DISPLAY=":$free_display"
