#!/usr/bin/env bash
# Loads Kavro's LV2 bundle in jalv on a dummy JACK backend (no sound card) and checks what a
# user of a real LV2 host hears: a sine passes through unchanged at the default settings,
# Output moves its level, and both Kavro's own Bypass and the host's enabled switch give back
# the untouched input.
# Usage: jalv_signal_test.sh <signal checker> <state writer> <LV2 folder> <plug-in URI>
set -euo pipefail
checker=$1 state_writer=$2 lv2_folder=$3 uri=$4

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
# jalv gives up at once when the server is not up yet.
jack_wait -w -t 30 >/dev/null || { echo "FAILED: no JACK server"; cat "$work/jackd.log"; exit 1; }

# run_jalv <expected gain> <what> <console command or ""> [jalv options]: starts jalv, types the
# command into its console (stdin, then kept open and quiet), checks that the sine comes back
# scaled by the gain, and stops jalv again.
run_jalv() {
  local gain=$1 what=$2 command=$3
  shift 3
  { [ -z "$command" ] || echo "$command"; exec sleep 600; } >"$work/stdin" &
  feeder_pid=$!
  jalv -n kavro_jalv "$@" "$uri" <"$work/stdin" >"$work/jalv.log" 2>&1 &
  jalv_pid=$!
  # On a loaded machine the dummy server can miss a cycle (an xrun) and drop a block from the
  # recording: a mismatch is measured afresh before it counts. A real fault fails every time.
  local attempt
  for attempt in 1 2 3; do
    "$checker" kavro_jalv 2 "$gain" && break
    if [ "$attempt" -eq 3 ]; then
      echo "FAILED: $what"
      echo "--- jackd"; cat "$work/jackd.log"
      echo "--- jalv"; cat "$work/jalv.log"
      exit 1
    fi
  done
  stop "$jalv_pid"; jalv_pid=""
  stop "$feeder_pid"; feeder_pid=""
}
mkfifo "$work/stdin"

# jalv's console sets ports but not parameters: the parameters come in through a saved state
# that jalv restores (-l), as a host restores a saved project.
state() {
  local folder="$work/state-$1"
  shift
  "$state_writer" "$folder" "$uri" "$@" >/dev/null
  echo "$folder"
}
minus6dB=$(state minus6dB outGainDb=-6)
bypassed=$(state bypassed outGainDb=-6 bypassOn=1)
gain=0.5011872336

run_jalv 1 "default settings pass the signal unchanged" ""
run_jalv "$gain" "Output at -6 dB scales the signal" "" -l "$minus6dB"
run_jalv 1 "Kavro's Bypass passes the input untouched" "" -l "$bypassed"
run_jalv 1 "the host's enabled switch passes the input untouched" "enabled = 0" -l "$minus6dB"
