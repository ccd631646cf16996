#!/usr/bin/env bash
# Installs what is missing, builds Kavro with its tests and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$repo/tools/install-deps.sh"
configure_and_build
ctest --test-dir "$build" -j "$jobs" --output-on-failure
