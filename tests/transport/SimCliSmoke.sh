#!/bin/sh
# quillon-sim serves a board on a pseudo-terminal; quillon-cli reads its identity through the path the
# simulator prints first. The simulator also ends by itself once the process that started it is gone.
set -eu
SIM=$1
CLI=$2
work=$(mktemp -d)
trap 'kill "$(cat "$work/pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$work"' EXIT

"$SIM" --model Kestrel --serial 4321 --rate 9600 > "$work/sim" 2>/dev/null &
echo $! > "$work/pid"
for _ in $(seq 600); do [ -s "$work/sim" ] && break; sleep 0.05; done
path=$(head -n 1 "$work/sim")
"$CLI" info --port "$path" --baud 9600 > "$work/info"
grep -q "^Model: Kestrel-1$" "$work/info"
grep -q "^Serial Number: 4321$" "$work/info"
kill "$(cat "$work/pid")"

# Started by a shell that then exits: the simulator follows it.
sh -c '"$0" > "$1" 2>/dev/null & echo $! > "$2"; while [ ! -s "$1" ]; do sleep 0.05; done' \
    "$SIM" "$work/sim2" "$work/pid"
for _ in $(seq 100); do kill -0 "$(cat "$work/pid")" 2>/dev/null || exit 0; sleep 0.05; done
echo "quillon-sim outlived its parent" >&2
exit 1
