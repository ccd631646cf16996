# Shared by the tests that start the Standalone on a virtual display; sourced. The sourcing script
# sets app (the Standalone program) and work (its own folder, removed at the end) and defines fail.
pid=""
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# start <log file>: starts the Standalone and waits up to 30 seconds for its window titled "Kavro".
start() {
  "$app" >"$1" 2>&1 &
  pid=$!
  for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || fail "the Standalone ended before its window opened"
    if xwininfo -root -tree 2>/dev/null | grep -q '"Kavro"'; then
      return 0
    fi
    sleep 0.5
  done
  fail "no window opened"
}

# JUCE quits on an interrupt.
quit() {
  kill -INT "$pid"
  timeout 30 tail --pid="$pid" -f /dev/null || fail "the Standalone did not quit"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "the Standalone ended with status $status"
}
