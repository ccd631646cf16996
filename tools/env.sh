# Shared settings of the build scripts: one build folder, and caches inside the checkout so
# that building never writes into the home folder.
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KAVRO_BUILD_DIR:-$repo/build}"
jobs="${KAVRO_JOBS:-$(nproc)}"
export CCACHE_DIR="${CCACHE_DIR:-$repo/.cache/ccache}"
export CCACHE_BASEDIR="$repo"
export CCACHE_NOHASHDIR=1
export npm_config_cache="${npm_config_cache:-$repo/.cache/npm}"

configure_and_build() {
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$build" -j "$jobs"
}

# Core-only clang build with sanitizers: sanitizer_build <folder> <KAVRO_SANITIZE value> <targets...>
sanitizer_build() {
  local folder="$1" sanitize="$2"
  shift 2
  CC=clang CXX=clang++ cmake -S "$repo" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKAVRO_SANITIZE="$sanitize" -DKAVRO_BUILD_BENCH=OFF
  cmake --build "$folder" -j "$jobs" --target "$@"
}
