#!/usr/bin/env bash
# Installs what is missing, builds Kavro, installs the LV2 and VST3 bundles into the user's
# plug-in folders and starts the Standalone.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$repo/tools/install-deps.sh"
# The plug-in in its three formats and what they need; no tests, benchmark or hosting build.
configure_and_build Kavro_All

artefacts="$build/src/Kavro_artefacts/Release"
mkdir -p "$HOME/.lv2" "$HOME/.vst3"
rm -rf "$HOME/.lv2/Kavro.lv2" "$HOME/.vst3/Kavro.vst3"
cp -r "$artefacts/LV2/Kavro.lv2" "$HOME/.lv2/"
cp -r "$artefacts/VST3/Kavro.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.lv2/Kavro.lv2 and $HOME/.vst3/Kavro.vst3"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$artefacts/Standalone/Kavro"
else
  echo "No display: start the Standalone later with $artefacts/Standalone/Kavro"
fi
