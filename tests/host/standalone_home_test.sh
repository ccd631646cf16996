#!/usr/bin/env bash
# Starts the Standalone on a virtual display with a home folder it cannot keep files in: one whose
# name is not UTF-8 (Latin-1 "é") and one that does not exist. Each time the window opens, the
# Standalone quits cleanly, says in its log why it keeps no files, and makes nothing there or
# beside it: no folder of its own, no mangled name, no missing home folder made.
# Usage: standalone_home_test.sh <Standalone program>
set -euo pipefail
app=$1
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/standalone_window.sh"

fail() {
  echo "FAILED ($case): $1"
  cat "$work/log"
  exit 1
}

case="a name in Latin-1"
mkdir "$work/homes"
export HOME="$work/homes/jos"$'\xe9'
mkdir "$HOME"
start "$work/log"
quit
grep -q "Kavro keeps no files: the home folder's name (HOME) is not UTF-8." "$work/log" || fail "no message in the log"
[ -z "$(ls -A "$HOME")" ] || fail "files were made in the home folder: $(ls -A "$HOME")"
[ "$(ls -A "$work/homes")" = "jos"$'\xe9' ] || fail "files were made beside the home folder"
echo "ok: $case"

case="a home folder that does not exist"
rm -rf "$work/homes"
mkdir "$work/homes"
export HOME="$work/homes/nonexistent"
start "$work/log"
quit
grep -q "Kavro keeps no files: the home folder $HOME does not exist." "$work/log" || fail "no message in the log"
[ -z "$(ls -A "$work/homes")" ] || fail "the home folder was made"
echo "ok: $case"
