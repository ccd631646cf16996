#!/usr/bin/env bash
# take-artwork.sh <from> <to> <image...>: copies the artwork another build has drawn into this
# one, leaving unchanged images as they are. tools/test.sh starts the sanitizer builds before the
# plain build has drawn it: when KAVRO_ARTWORK_STAMP names a file, waits for it first.
set -euo pipefail
from="$1" to="$2"
shift 2
if [ -n "${KAVRO_ARTWORK_STAMP:-}" ]; then
  while [ ! -e "$KAVRO_ARTWORK_STAMP" ]; do sleep 1; done
fi
mkdir -p "$to"
for image in "$@"; do
  cmp -s "$from/$image" "$to/$image" || cp "$from/$image" "$to/$image"
done
