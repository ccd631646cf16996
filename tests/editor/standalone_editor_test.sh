#!/usr/bin/env bash
# Starts the real Standalone on a virtual display, as a user does, and checks that its window shows
# the main editor: the editor cropped from the window's bottom matches the editor rendered headless.
# Usage: standalone_editor_test.sh <Standalone program> <kavro_standalone_editor_check> <crop.png>
set -euo pipefail
app="$1" check="$2" crop="$3"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

HOME="$home" "$(dirname "$0")/../common/virtual-displays.sh" 1 1920x1080x24 bash -c '
  app="$0" check="$1" crop="$2"
  "$app" >/dev/null 2>&1 &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Kavro$" | head -1)
  # Let the shell settle its size and the editor paint.
  sleep 3
  status=0
  "$check" "$wid" "$crop" || status=$?
  kill "$pid"; wait "$pid" 2>/dev/null || true
  exit $status' "$app" "$check" "$crop"
