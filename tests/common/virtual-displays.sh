#!/usr/bin/env bash
# Runs a command with virtual X servers of its own:
#   virtual-displays.sh <count> <WxHxD> <command> [args...]
# The command gets DISPLAY (the first server) and DISPLAYS (every server's number, space
# separated). Xvfb picks free display numbers itself (-displayfd), so any number of these can start
# side by side, which xvfb-run -a cannot promise. The servers stop when the command ends.
set -euo pipefail
count="$1" screen="$2"
shift 2

ready="$(mktemp -d)"
servers=()
stop() {
  kill "${servers[@]}" 2>/dev/null || true
  wait "${servers[@]}" 2>/dev/null || true
  rm -rf "$ready"
}
trap stop EXIT

for ((i = 0; i < count; i++)); do
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$ready/$i" 2>/dev/null &
  servers+=($!)
done

numbers=()
for ((i = 0; i < count; i++)); do
  for _ in $(seq 1 200); do
    [ -s "$ready/$i" ] && break
    kill -0 "${servers[$i]}" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$ready/$i" ] || { echo "virtual-displays.sh: Xvfb did not start" >&2; exit 1; }
  numbers+=("$(head -1 "$ready/$i")")
done

status=0
DISPLAY=":${numbers[0]}" DISPLAYS="${numbers[*]}" "$@" || status=$?
exit "$status"
