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
