#!/usr/bin/env bash
# Installs what is missing, builds Kavro with its tests and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$repo/tools/install-deps.sh"
# The sanitizer builds and their runs go on beside the plain build and tests, at a lower priority
# so that they take the cores this build leaves idle. They start at once and wait only where they
# need the artwork this build draws (the stamp says it is drawn). Their output follows the tests'.
mkdir -p "$build"
artwork_stamp="$build/artwork-drawn"
rm -f "$artwork_stamp"
sanitizer_log="$build/sanitizer-checks.log"
set -m  # a process group of its own, stopped whole if the script ends early
KAVRO_ARTWORK_STAMP="$artwork_stamp" nice -n 10 "$repo/tools/sanitizer-checks.sh" >"$sanitizer_log" 2>&1 &
set +m
sanitizers=$!
trap 'kill -- -"$sanitizers" 2>/dev/null || true' EXIT
configure_and_build kavro_artwork_images
touch "$artwork_stamp"
cmake --build "$build" -j "$jobs"

# Everything but the window tests runs without a display, as it must on a headless machine. An
# empty DISPLAY would not do: JUCE then tries ":0.0", where a virtual display of the sanitizer
# checks may be.
DISPLAY=":none" ctest --test-dir "$build" -j "$jobs" --output-on-failure -LE xvfb
# Window tests (label xvfb) move a display's one mouse pointer: each takes one of a pool of
# virtual displays, one a job (tests/common/TestMain.cpp); the Standalone's tests start displays
# of their own.
"$repo/tests/common/virtual-displays.sh" "$jobs" 1920x1080x24 \
  ctest --test-dir "$build" -j "$jobs" --output-on-failure -L xvfb

status=0
wait "$sanitizers" || status=$?
cat "$sanitizer_log"
exit "$status"
