#!/usr/bin/env bash
# Drives the real Standalone on a virtual display with X input, as a user does: a click on the
# editor gives it the keys, then B, I and G, the logo and a click outside it, Shift with the arrow
# keys and a click on the preset name, each checked against the editor rendered headless in the
# same state and undone again. Every step leaves its picture in the output folder.
# Usage: standalone_commands_test.sh <Standalone program> <kavro_standalone_editor_check> <output folder>
set -euo pipefail
app="$1" check="$2" out="$3"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$out"

HOME="$home" "$(dirname "$0")/../common/virtual-displays.sh" 1 1920x1080x24 bash -c '
  set -euo pipefail
  app="$0" check="$1" out="$2"
  "$app" >/dev/null 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Kavro$" | head -1)
  sleep 3

  # The editor lies at the bottom of the window, inside a one-pixel frame.
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  frame=$(( (WIDTH - 800) / 2 ))
  left=$(( X + frame )) top=$(( Y + HEIGHT - frame - 480 ))
  click() { xdotool mousemove $(( left + $1 )) $(( top + $2 )) click 1; }
  # Fades and flashes end within a second.
  settle() { sleep 1; }
  step=0
  # expect <step> <scene> [preset name]: the editor shows the scene, or only the name when given.
  expect() {
    step=$(( step + 1 ))
    local name
    name=$(printf "%02d-%s" "$step" "$1")
    if ! "$check" "$wid" "$out/$name.png" "${@:2}"; then
      echo "FAILED at step $name: the editor does not show ${*:2}"
      exit 1
    fi
    echo "ok: $name"
  }

  # A click on the background gives the editor the keys.
  click 500 440
  settle
  expect start default

  xdotool key b; settle
  expect bypass-on bypass
  xdotool key b; settle
  expect bypass-off default

  xdotool key i; settle
  expect advanced-open advanced
  xdotool key i; settle
  expect advanced-closed default

  xdotool key g; settle
  expect extra-options-shown extra
  xdotool key g; settle
  expect extra-options-hidden default

  click 96 32
  # Off the logo again, so that its highlight falls (the layer over the editor takes the move).
  xdotool mousemove $(( left + 500 )) $(( top + 440 )); settle
  expect info-open info
  click 500 440; settle
  expect info-closed-by-a-click-outside default

  xdotool key shift+Right; settle
  expect next-preset default "808 Texture"
  xdotool key shift+Left; settle
  expect previous-preset default

  click 368 32
  # Off the name, where the pointer leaves the list alone.
  xdotool mousemove $(( left + 700 )) $(( top + 20 )); settle
  expect browser-open browser
  sleep 2
  expect browser-still-open browser
' "$app" "$check" "$out"
