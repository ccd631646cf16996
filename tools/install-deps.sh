#!/usr/bin/env bash
# Installs everything Kavro needs to build and test on Debian 12.
# Works as root, or as a normal user through sudo.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build ccache pkg-config git
  juce-modules-source juce-tools
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
  libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  jalv jackd2 xvfb xauth xdotool python3
  lv2-dev sordi liblilv-dev
  ca-certificates
)
# npm fetches the pinned fonts; a machine with its own Node.js keeps it.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages: ${missing[*]}" >&2
      echo "Install them as root, then run this again:" >&2
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  # jackd2 asks about realtime priority; answer no so the install never waits.
  echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The embedded fonts: pinned npm packages, checked against their SHA-256.
"$(dirname "${BASH_SOURCE[0]}")/fetch-fonts.sh"
