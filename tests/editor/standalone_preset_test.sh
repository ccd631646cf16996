#!/usr/bin/env bash
# Saves and deletes a user preset in the real Standalone on a virtual display, with X input as a
# user gives it: a click on the preset name opens the browser, which stays open; "Save Preset",
# a typed name and Return write the file and the name shows it; "Delete Current Preset" and Return
# remove it again and the name shows Default.
# Usage: standalone_preset_test.sh <Standalone program> <kavro_standalone_editor_check> <folder for pictures>
set -euo pipefail
app="$1" check="$2" pictures="$3"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$pictures"

HOME="$home" "$(dirname "$0")/../common/virtual-displays.sh" 1 1920x1080x24 bash -c '
  set -euo pipefail
  app="$0" check="$1" pictures="$2"
  user="$HOME/.config/Qorvane/Kavro/Presets/User"
  preset="$user/E2E Keeper.qor"
  fail() { echo "FAILED: $1"; exit 1; }
  "$app" >/dev/null 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT

  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Kavro$" | head -1) || fail "no window opened"
  sleep 3
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # The editor sits at the bottom of the window inside a one-pixel frame.
  frame=$(( (WIDTH - 800) / 2 ))
  top=$(( HEIGHT - frame - 480 ))
  xdotool windowfocus --sync "$wid"

  # Moves the pointer to a point of the editor and clicks there.
  click() { xdotool mousemove --window "$wid" $(( frame + $1 )) $(( top + $2 )) click 1; sleep "${3:-1}"; }
  # Where the browser row of this index is, counted from the top of the list.
  row() { echo $(( 55 + 4 + 28 * $1 + 14 )); }
  rest() { xdotool mousemove --window "$wid" $(( frame + 700 )) $(( top + 440 )); sleep 1.5; }

  click 368 32 2                   # the name: the browser opens and stays open
  click 368 "$(row 0)"             # fold "Factory": FACTORY, USER, separator, save, delete
  click 368 "$(row 3)"             # Save Preset
  xdotool type --delay 60 "E2E Keeper"
  xdotool key Return
  sleep 1.5
  [ -f "$preset" ] || fail "no preset file after Save Preset"
  rest
  "$check" "$wid" "$pictures/saved.png" default "E2E Keeper" || fail "the name does not show the saved preset"

  click 368 32 2                   # FACTORY, USER, E2E Keeper, separator, save, delete
  click 368 "$(row 5)"             # Delete Current Preset
  xdotool key Return
  sleep 1.5
  [ ! -e "$preset" ] || fail "the preset file is still there"
  rest
  "$check" "$wid" "$pictures/deleted.png" default "Default" || fail "the name does not show Default"
  echo "saved and deleted through the Standalone"' "$app" "$check" "$pictures"
