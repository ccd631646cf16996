#!/usr/bin/env bash
# The checks that need clang's sanitizers, each in a core-only build of its own, side by side:
# the threaded state and temporary-file tests under ThreadSanitizer; bounded fuzz runs
# (AddressSanitizer and UndefinedBehaviorSanitizer) of the host state reader and of the
# preset-file reader, half the time budget each, both at once; and, beside them in the fuzz
# build, the editor opened and closed while the host automates and in the middle of its fades,
# dialogs and call-outs, the preset browser's content and the A/B menu deleted by their own
# callbacks, and the processor destroyed on the host's thread while its message thread runs its
# timers. Each fuzz run starts from its seeds and every input that once failed; both check
# that what they accept saves into a state that restores identically. Takes the artwork of the
# plain build (see tools/take-artwork.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

thread_check() {
  sanitizer_build "$repo/build-tsan" thread kavro_state_thread_tests kavro_preset_thread_tests
  TSAN_OPTIONS="halt_on_error=1" "$repo/build-tsan/tests/processor/kavro_state_thread_tests"
  TSAN_OPTIONS="halt_on_error=1" "$repo/build-tsan/tests/presets/kavro_preset_thread_tests"
}

fuzz_checks() {
  local fuzz="$repo/build-fuzz"
  sanitizer_build "$fuzz" fuzzer -DKAVRO_SANITIZE_UI=ON kavro_state_fuzz kavro_state_seeds \
    kavro_preset_fuzz kavro_editor_lifecycle_tests kavro_dialog_lifetime_tests \
    kavro_processor_teardown_tests
  rm -rf "$fuzz/state-seeds"
  "$fuzz/tests/processor/fuzz/kavro_state_seeds" "$fuzz/state-seeds"
  mkdir -p "$fuzz/state-corpus" "$fuzz/preset-corpus"

  local seconds=$(( (${KAVRO_FUZZ_SECONDS:-60} + 1) / 2 ))
  local options=(-max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
  # Each run mutates with its format's own tokens: random bytes seldom spell an attribute name.
  side_by_side "$fuzz" \
    "state-fuzz" "$fuzz/tests/processor/fuzz/kavro_state_fuzz" "${options[@]}" -artifact_prefix="$fuzz/" \
      -dict="$repo/tests/processor/fuzz/state.dict" \
      "$fuzz/state-corpus" "$fuzz/state-seeds" "$repo/tests/processor/fuzz/regressions" \; \
    "preset-fuzz" "$fuzz/tests/presets/fuzz/kavro_preset_fuzz" "${options[@]}" -artifact_prefix="$fuzz/preset-" \
      -dict="$repo/tests/presets/fuzz/preset.dict" \
      "$fuzz/preset-corpus" "$repo/tests/presets/fuzz/seeds" "$repo/resources/presets" \
      "$repo/tests/presets/fuzz/regressions" \; \
    "editor-lifecycle" "$repo/tests/common/virtual-displays.sh" 1 1920x1080x24 \
      "$fuzz/tests/editor/kavro_editor_lifecycle_tests" \; \
    "dialog-lifetime" env DISPLAY=:none "$fuzz/tests/dialogs/kavro_dialog_lifetime_tests" \; \
    "processor-teardown" env DISPLAY=:none "$fuzz/tests/processor/kavro_processor_teardown_tests"
}

# side_by_side <log folder> <name> <command...> \; <name> <command...> ...: runs the commands at
# once, each into <log folder>/<name>.log, then shows the logs; fails if any of them failed.
side_by_side() {
  local folder="$1"
  shift
  local names=() pids=()
  while [ $# -gt 0 ]; do
    local name="$1" command=()
    shift
    while [ $# -gt 0 ] && [ "$1" != ";" ]; do command+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    "${command[@]}" >"$folder/$name.log" 2>&1 &
    names+=("$name")
    pids+=($!)
  done
  local status=0 i
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { status=1; echo "FAILED: ${names[$i]}"; }
    cat "$folder/${names[$i]}.log"
  done
  return "$status"
}

mkdir -p "$build"
side_by_side "$build" "thread-sanitizer" thread_check \; "fuzz-and-lifecycle" fuzz_checks
