#!/usr/bin/env bash
# Fetches the four embedded typefaces (Montserrat and Jost, SIL Open Font License) as pinned npm
# packages, checks every download and font against its SHA-256 and unpacks the fonts and their
# licence texts into .cache/fonts, where the build reads them. Does nothing when all are there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

dest="${KAVRO_FONT_DIR:-$repo/.cache/fonts}"

packages=(
  "@expo-google-fonts/montserrat@0.4.2 27dfd624c74ba3240597a643d580ea8fe043eda17aceeee50364e08d542cd78e"
  "@expo-google-fonts/jost@0.4.2 6aa94ee629e47fb1fcf52fb4b2049c2992bed97e63fe101ffaa685dcd7999e7c"
)
# package, file inside it, name in the build, SHA-256
fonts=(
  "montserrat package/500Medium/Montserrat_500Medium.ttf MontserratMedium.ttf cd161cba3a3cdcf68ad721920fcd164c87e7b7cc9e6bad510278c3fa378d91d2"
  "montserrat package/700Bold/Montserrat_700Bold.ttf MontserratBold.ttf 7fa93d7daa5c2f881a6727229c211782de6b76008fbd6346b3d7664e8fc83f43"
  "montserrat package/300Light/Montserrat_300Light.ttf MontserratLight.ttf 963d772c9c44b3c401b257d693ad26006fc7bd54215957d51356b40e36353f84"
  "jost package/900Black/Jost_900Black.ttf JostBlack.ttf c5af309532d111a8107b68379034994af6f12ae148fee6bdb5bbc379f9e9fbd0"
)
licences=(
  "montserrat package/LICENSE_FONT OFL-Montserrat.txt"
  "jost package/LICENSE_FONT OFL-Jost.txt"
)

verify() { echo "$2  $1" | sha256sum --check --status; }

all_present() {
  for entry in "${fonts[@]}"; do
    read -r _ _ name sum <<<"$entry"
    [ -f "$dest/$name" ] && verify "$dest/$name" "$sum" || return 1
  done
  for entry in "${licences[@]}"; do
    read -r _ _ name <<<"$entry"
    [ -s "$dest/$name" ] || return 1
  done
}

all_present && exit 0

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for entry in "${packages[@]}"; do
  read -r package sum <<<"$entry"
  family="${package#@expo-google-fonts/}"
  family="${family%@*}"
  tarball="$(cd "$work" && npm pack --silent "$package" | tail -n 1)"
  if ! verify "$work/$tarball" "$sum"; then
    echo "fetch-fonts: $package does not match its pinned SHA-256" >&2
    exit 1
  fi
  mkdir -p "$work/$family"
  tar -xzf "$work/$tarball" -C "$work/$family"
done

mkdir -p "$dest"
for entry in "${fonts[@]}"; do
  read -r family path name sum <<<"$entry"
  if ! verify "$work/$family/$path" "$sum"; then
    echo "fetch-fonts: $family $path does not match its pinned SHA-256" >&2
    exit 1
  fi
  cp "$work/$family/$path" "$dest/$name"
done
for entry in "${licences[@]}"; do
  read -r family path name <<<"$entry"
  cp "$work/$family/$path" "$dest/$name"
done
echo "Fonts ready in $dest"
