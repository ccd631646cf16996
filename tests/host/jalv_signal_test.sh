#!/usr/bin/env bash
# Loads Kavro's LV2 bundle in jalv on a dummy JACK backend (no sound card) and checks that a
# sine passes through it unchanged at the default settings.
# Usage: jalv_signal_test.sh <signal checker> <LV2 folder> <plug-in URI>
set -euo pipefail
checker=$1 lv2_folder=$2 uri=$3

# The run stops itself well before CTest's 120 s would kill it: a killed script cannot clean up,
# and would leave its JACK server and jalv behind for the next run.
deadline=90
if [ -z "${KAVRO_JALV_TIMED:-}" ]; then
  KAVRO_JALV_TIMED=1 exec timeout --kill-after=5 "$deadline" "$0" "$@"
fi

# JACK keeps a small machine-wide table of servers and reclaims an entry only for a server of
# the same name: one fixed name, taken by one run at a time, never fills it.
exec 9>"${TMPDIR:-/tmp}/kavro-jalv-test.lock"
flock 9

work=$(mktemp -d)
export HOME="$work/home" LV2_PATH="$lv2_folder" JACK_DEFAULT_SERVER="kavro-test" JACK_NO_AUDIO_RESERVATION=1
mkdir -p "$HOME"
jackd_pid="" jalv_pid="" feeder_pid=""
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  # Clients first, then the server, so that it leaves its table entry cleanly.
  stop "$jalv_pid"; stop "$feeder_pid"; stop "$jackd_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 124' TERM INT

jackd --no-realtime -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
jackd_pid=$!

# jalv's console front end reads commands from stdin: keep it open and quiet.
mkfifo "$work/stdin"
sleep 600 >"$work/stdin" &
feeder_pid=$!
jalv -n kavro_jalv "$uri" <"$work/stdin" >"$work/jalv.log" 2>&1 &
jalv_pid=$!

if ! "$checker" kavro_jalv 2; then
  echo "--- jackd"; cat "$work/jackd.log"
  echo "--- jalv"; cat "$work/jalv.log"
  exit 1
fi
