#!/usr/bin/env bash
# Installs what is missing, builds Kavro with its tests and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$repo/tools/install-deps.sh"
configure_and_build
ctest --test-dir "$build" -j "$jobs" --output-on-failure

# The threaded state test under ThreadSanitizer.
sanitizer_build "$repo/build-tsan" thread kavro_state_thread_tests
TSAN_OPTIONS="halt_on_error=1" "$repo/build-tsan/tests/processor/kavro_state_thread_tests"

# A bounded fuzz run of the host state reader (AddressSanitizer and UndefinedBehaviorSanitizer),
# seeded with freshly saved states and every input that once failed.
fuzz="$repo/build-fuzz"
sanitizer_build "$fuzz" fuzzer kavro_state_fuzz kavro_state_seeds
rm -rf "$fuzz/state-seeds"
"$fuzz/tests/processor/fuzz/kavro_state_seeds" "$fuzz/state-seeds"
mkdir -p "$fuzz/state-corpus"
"$fuzz/tests/processor/fuzz/kavro_state_fuzz" -max_total_time="${KAVRO_FUZZ_SECONDS:-60}" -max_len=8192 \
  -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$fuzz/" -print_final_stats=1 \
  -dict="$repo/tests/processor/fuzz/state.dict" \
  "$fuzz/state-corpus" "$fuzz/state-seeds" "$repo/tests/processor/fuzz/regressions"
