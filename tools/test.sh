#!/usr/bin/env bash
# Installs what is missing, builds Kavro with its tests and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$repo/tools/install-deps.sh"
configure_and_build
# Everything but the window tests runs without a display, as it must on a headless machine.
env -u DISPLAY ctest --test-dir "$build" -j "$jobs" --output-on-failure -LE xvfb
# Window tests (label xvfb) get a virtual X server of their own; they move its one mouse
# pointer, so they run one at a time.
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  ctest --test-dir "$build" -j 1 --output-on-failure -L xvfb
