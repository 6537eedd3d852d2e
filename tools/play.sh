#!/usr/bin/env bash
# Runs the game in a window against the development server on loopback; the server stops with the game.
set -u
build="$1"; port="$2"
"$build/dev-server" --root server --port "$port" >"$build/dev-server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
sleep 0.3
"$build/game" --server "http://127.0.0.1:$port" "${@:3}"
