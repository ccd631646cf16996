#!/bin/sh
# The compiler launcher: runs one compile through ccache (the command line it is given) and
# beside every precompiled header writes "<header>.gch.sum", which ccache then hashes in place of
# the 300 MB header itself for each file that includes it (pch_external_checksum).
"$@" || exit
output=
while [ $# -gt 0 ]; do
  if [ "$1" = -o ]; then output="$2"; fi
  shift
done
case "$output" in
  *.gch) b2sum "$output" > "$output.sum.tmp" && mv "$output.sum.tmp" "$output.sum" ;;
esac
