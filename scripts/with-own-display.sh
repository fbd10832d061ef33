#!/usr/bin/env bash
# Runs a command on a private Xvfb of its own (Mesa's software OpenGL),
# whatever display is current. The editor's tests run side by side: on one
# shared display, each new frame would take the keyboard focus from another
# test's canvas and freeze its game.
set -euo pipefail
number_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX +render -noreset -nolisten tcp \
  3>"$number_file" >/dev/null 2>&1 &
server=$!
# A server that has not gone a few seconds after SIGTERM is killed outright:
# on rare runs Xvfb stayed alive after its client was gone, and waiting on it
# held the test until its time ran out though the test had passed.
stop_server() {
  kill "$server" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$number_file"
}
trap stop_server EXIT
# The server writes its display number once it accepts connections.
for _ in $(seq 1 300); do
  [ -s "$number_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$number_file" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
DISPLAY=":$(head -n1 "$number_file")" "$@"
