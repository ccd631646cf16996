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

# The threaded state test under ThreadSanitizer.
sanitizer_build "$repo/build-tsan" thread kavro_state_thread_tests
TSAN_OPTIONS="halt_on_error=1" "$repo/build-tsan/tests/processor/kavro_state_thread_tests"

# Bounded fuzz runs (AddressSanitizer and UndefinedBehaviorSanitizer) of the host state reader and
# of the preset-file reader, sharing one time budget. Each starts from its seeds and every input
# that once failed; both check that what they accept saves into a state that restores identically.
fuzz="$repo/build-fuzz"
fuzz_seconds=$(( (${KAVRO_FUZZ_SECONDS:-60} + 1) / 2 ))
fuzz_options=(-max_total_time="$fuzz_seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
              -dict="$repo/tests/processor/fuzz/state.dict")
sanitizer_build "$fuzz" fuzzer -DKAVRO_SANITIZE_UI=ON kavro_state_fuzz kavro_state_seeds kavro_preset_fuzz \
  kavro_editor_lifecycle_tests
rm -rf "$fuzz/state-seeds"
"$fuzz/tests/processor/fuzz/kavro_state_seeds" "$fuzz/state-seeds"
mkdir -p "$fuzz/state-corpus" "$fuzz/preset-corpus"
"$fuzz/tests/processor/fuzz/kavro_state_fuzz" "${fuzz_options[@]}" -artifact_prefix="$fuzz/" \
  "$fuzz/state-corpus" "$fuzz/state-seeds" "$repo/tests/processor/fuzz/regressions"
"$fuzz/tests/presets/fuzz/kavro_preset_fuzz" "${fuzz_options[@]}" -artifact_prefix="$fuzz/preset-" \
  "$fuzz/preset-corpus" "$repo/tests/presets/fuzz/seeds" "$repo/resources/presets" \
  "$repo/tests/presets/fuzz/regressions"

# The editor opened and closed while the host automates and in the middle of its fades, dialogs
# and call-outs, under the same sanitizers (the fuzz build's coverage counters change nothing
# else), on a virtual display so that the fades draw.
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$fuzz/tests/editor/kavro_editor_lifecycle_tests"
