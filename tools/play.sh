#!/usr/bin/env bash
# Runs the game in a window against the development server on loopback; the server stops with the game.
# When the asked port is taken, the server takes any free port instead, so the game never talks to
# whatever else listens there.
set -u
build="$1"; port="$2"
log="$build/dev-server.log"

start_server() {
  : >"$log"
  "$build/dev-server" --root server --port "$1" >"$log" 2>&1 &
  server=$!
  # The server prints "serving ... at URL" once it listens, or exits when it cannot bind.
  for _ in $(seq 100); do
    url=$(sed -n 's/^serving .* at \(http[^ ]*\)\/$/\1/p' "$log")
    [ -n "$url" ] && return 0
    kill -0 "$server" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

if ! start_server "$port"; then
  echo "play: port $port is taken ($(tr -d '\n' <"$log")); using a free port instead" >&2
  kill "$server" 2>/dev/null
  if ! start_server 0; then
    echo "play: the development server did not start: $(cat "$log")" >&2
    exit 1
  fi
fi
trap 'kill $server 2>/dev/null' EXIT
echo "play: development server at $url (log: $log)"
"$build/game" --server "$url" "${@:3}"
