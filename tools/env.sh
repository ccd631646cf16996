# Shared settings of the build scripts: one build folder, and the npm cache inside the checkout.
# The compiler cache is the one thing kept in the home folder (ccache's own default,
# ~/.cache/ccache, unless CCACHE_DIR says otherwise), so that every checkout shares it.
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KAVRO_BUILD_DIR:-$repo/build}"
jobs="${KAVRO_JOBS:-$(nproc)}"
export npm_config_cache="${npm_config_cache:-$repo/.cache/npm}"

# configure_and_build [targets...]: everything when no target is named.
configure_and_build() {
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  if [ $# -gt 0 ]; then
    cmake --build "$build" -j "$jobs" --target "$@"
  else
    cmake --build "$build" -j "$jobs"
  fi
}

# Core-only clang build with sanitizers, building only the targets named:
#   sanitizer_build <folder> <KAVRO_SANITIZE value> [-D<option>...] <targets...>
# (-DKAVRO_SANITIZE_UI=ON brings in the UI library and its tests.)
# It takes the artwork from the plain build, which must be built first.
sanitizer_build() {
  local folder="$1" sanitize="$2"
  shift 2
  local options=()
  while [ $# -gt 0 ] && [[ "$1" == -D* ]]; do
    options+=("$1")
    shift
  done
  CC=clang CXX=clang++ cmake -S "$repo" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKAVRO_SANITIZE="$sanitize" -DKAVRO_BUILD_BENCH=OFF \
    -DKAVRO_ARTWORK_DIR="$build/src/artwork" "${options[@]}"
  cmake --build "$folder" -j "$jobs" --target "$@"
}

# The threaded state test under ThreadSanitizer, bounded fuzz runs (AddressSanitizer and
# UndefinedBehaviorSanitizer) of the host state reader and of the preset-file reader sharing one
# time budget, and the editor's lifecycle under the fuzz build's sanitizers. Each fuzz run starts
# from its seeds and every input that once failed; both check that what they accept saves into a
# state that restores identically.
sanitizer_checks() {
  sanitizer_build "$repo/build-tsan" thread kavro_state_thread_tests
  TSAN_OPTIONS="halt_on_error=1" "$repo/build-tsan/tests/processor/kavro_state_thread_tests"

  local fuzz="$repo/build-fuzz"
  local seconds=$(( (${KAVRO_FUZZ_SECONDS:-60} + 1) / 2 ))
  local options=(-max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048
                 -print_final_stats=1 -dict="$repo/tests/processor/fuzz/state.dict")
  sanitizer_build "$fuzz" fuzzer -DKAVRO_SANITIZE_UI=ON kavro_state_fuzz kavro_state_seeds \
    kavro_preset_fuzz kavro_editor_lifecycle_tests
  rm -rf "$fuzz/state-seeds"
  "$fuzz/tests/processor/fuzz/kavro_state_seeds" "$fuzz/state-seeds"
  mkdir -p "$fuzz/state-corpus" "$fuzz/preset-corpus"
  "$fuzz/tests/processor/fuzz/kavro_state_fuzz" "${options[@]}" -artifact_prefix="$fuzz/" \
    "$fuzz/state-corpus" "$fuzz/state-seeds" "$repo/tests/processor/fuzz/regressions"
  "$fuzz/tests/presets/fuzz/kavro_preset_fuzz" "${options[@]}" -artifact_prefix="$fuzz/preset-" \
    "$fuzz/preset-corpus" "$repo/tests/presets/fuzz/seeds" "$repo/resources/presets" \
    "$repo/tests/presets/fuzz/regressions"

  # The editor opened and closed while the host automates and in the middle of its fades, dialogs
  # and call-outs (the fuzz build's coverage counters change nothing else), on a virtual display
  # so that the fades draw.
  "$repo/tests/common/virtual-displays.sh" 1 1920x1080x24 "$fuzz/tests/editor/kavro_editor_lifecycle_tests"
}
