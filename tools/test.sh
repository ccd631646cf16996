#!/usr/bin/env bash
# Installs what is missing, builds Kavro with its tests and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$repo/tools/install-deps.sh"
# The sanitizer builds and their runs go on beside the plain build and tests once the artwork
# they take from it is drawn; their output follows the tests'.
configure_and_build kavro_artwork_images
sanitizer_log="$build/sanitizer-checks.log"
set -m  # a process group of its own, stopped whole if the script ends early
"$repo/tools/sanitizer-checks.sh" >"$sanitizer_log" 2>&1 &
set +m
sanitizers=$!
trap 'kill -- -"$sanitizers" 2>/dev/null || true' EXIT
cmake --build "$build" -j "$jobs"

# Everything but the window tests runs without a display, as it must on a headless machine. An
# empty DISPLAY would not do: JUCE then tries ":0.0", where a virtual display of the sanitizer
# checks may be.
DISPLAY=":none" ctest --test-dir "$build" -j "$jobs" --output-on-failure -LE xvfb
# Window tests (label xvfb) move a display's one mouse pointer: each takes one of a pool of
# virtual displays (a CTest resource); the Standalone's tests start displays of their own.
"$repo/tests/common/virtual-displays.sh" "$jobs" 1920x1080x24 bash -c '
  build="$0" jobs="$1"
  pool="$build/display-pool.json"
  ids=""
  for number in $DISPLAYS; do ids="$ids${ids:+,}{\"id\":\"$number\",\"slots\":1}"; done
  echo "{\"version\":{\"major\":1,\"minor\":0},\"local\":[{\"display\":[$ids]}]}" >"$pool"
  ctest --test-dir "$build" -j "$jobs" --resource-spec-file "$pool" --output-on-failure -L xvfb
' "$build" "$jobs"

status=0
wait "$sanitizers" || status=$?
cat "$sanitizer_log"
exit "$status"
