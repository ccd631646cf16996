#!/usr/bin/env bash
# Starts the real Standalone app as a user does, on a virtual X server, with a saved scale, and
# checks the width its window settles at and what the settings file says afterwards.
# Usage: standalone_scale_test.sh <path to the Standalone binary>
set -euo pipefail
app="$1"
displays="$(dirname "$0")/../common/virtual-displays.sh"
failures=0

# JUCE's own window frame adds one pixel on each side of the editor.
frame=2

check() {
  local screen="$1" saved="$2" expectedWidth="$3" expectedSaved="$4"
  local home
  home="$(mktemp -d)"
  local settings="$home/.config/Qorvane/Rescale-Kavro.settings"
  if [ -n "$saved" ]; then
    mkdir -p "$(dirname "$settings")"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="percent" val="%s"/>\n</PROPERTIES>\n' "$saved" >"$settings"
  fi

  local result
  result="$(HOME="$home" "$displays" 1 "${screen}x24" bash -c '
    "$0" >/dev/null 2>&1 &
    pid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name Kavro | head -1)
    width=0; stable=0
    # Settled: the same width for 2.5 s, longer than the shell waits for a host to apply a size.
    for i in $(seq 1 80); do
      sleep 0.25
      now=$(xdotool getwindowgeometry --shell "$wid" | sed -n "s/^WIDTH=//p")
      if [ "$now" = "$width" ]; then stable=$((stable + 1)); else stable=0; width=$now; fi
      [ $stable -ge 10 ] && break
    done
    kill $pid; wait $pid 2>/dev/null || true
    echo "$width"' "$app")"
  local width="${result##*$'\n'}"

  local file=""
  [ -f "$settings" ] && file="$(sed -n 's/.*name="percent" val="\([0-9]*\)".*/\1/p' "$settings")"
  rm -rf "$home"

  if [ "$width" = "$((expectedWidth + frame))" ] && [ "$file" = "$expectedSaved" ]; then
    echo "ok: screen $screen, saved '${saved}': editor ${expectedWidth} px, file '${file}'"
  else
    echo "FAILED: screen $screen, saved '${saved}': window ${width} px (expected $((expectedWidth + frame))), file '${file}' (expected '${expectedSaved}')"
    failures=$((failures + 1))
  fi
}

check 1920x1080 150 1200 150
check 1920x1080 75 600 75
check 1920x1080 "" 800 ""
# 200 % does not fit 1280 x 1024: the window shrinks to 150 % and the file keeps 200.
check 1280x1024 200 1200 200

exit $failures
