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
# It takes the artwork from the plain build (waiting for KAVRO_ARTWORK_STAMP when it names a file).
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
