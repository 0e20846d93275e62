#!/bin/sh
# quillon-cli against a pseudo-terminal board whose line hangs up at a chosen byte of the host's
# (quillon-sim --hang-up-at; the byte numbers come from --log-functions of a clean capture: the event
# block of the setup spans bytes 77..317, the capture starts at 491 and is polled after it, the bus
# configuration is read at 38..50). Every run must end with its message and a non-zero exit and leave an
# existing --out file as it was. Also: options out of range or naming nothing are refused before
# anything is sent, a pipe named like a trace does not block, and a port another program holds is named
# as in use.
# Usage: LineFaults.sh QUILLON_CLI QUILLON_SIM SETUP.tsp WORK_FOLDER
set -u
cli=$1
sim=$2
setup=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
simpid=
start_sim() {
    # The background job truncates the file only once it runs: without the removal, the wait below
    # could read the port of the board before, or a file being truncated.
    rm -f "$work/sim.out"
    "$sim" --buffer 1 "$@" >"$work/sim.out" 2>/dev/null &
    simpid=$!
    for _ in $(seq 600); do [ -s "$work/sim.out" ] && break; sleep 0.05; done
    port=$(head -n 1 "$work/sim.out")
}
stop_sim() {
    kill "$simpid" 2>/dev/null
    wait "$simpid" 2>/dev/null
}

# capture_fault NAME HANG_UP_BYTE EXPECTED_MESSAGE
capture_fault() {
    start_sim --hang-up-at "$2"
    out="$work/kept.tra"
    echo "the previous trace" >"$out"
    timeout 120 "$cli" capture --port "$port" --setup "$setup" --out "$out" --timeout 20 \
        >"$work/$1.out" 2>"$work/$1.err"
    rc=$?
    stop_sim
    [ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "$1: exit $rc"
    grep -qF "$3" "$work/$1.err" || fail "$1: no \"$3\" in: $(cat "$work/$1.err")"
    [ "$(cat "$out")" = "the previous trace" ] || fail "$1: $out was changed"
    [ "$(ls -A "$work" | grep -c '^\.kept')" -eq 0 ] || fail "$1: a temporary file was left"
}
capture_fault setup 200 "Error sending trace event setup data to analyzer."
grep -qF "no capture was started" "$work/setup.err" || fail "setup: the capture was started"
capture_fault poll 520 "Error reading trace status from analyzer."

# info when the bus configuration read dies: the link's message, no made-up values, exit 1.
start_sim --hang-up-at 45
timeout 60 "$cli" info --port "$port" >"$work/info.out" 2>"$work/info.err"
rc=$?
stop_sim
[ "$rc" -eq 1 ] || fail "info: exit $rc"
grep -qF "Communications error with analyzer." "$work/info.err" || fail "info: $(cat "$work/info.err")"
[ ! -s "$work/info.out" ] || fail "info printed values: $(cat "$work/info.out")"

# Options are checked before anything is opened or sent.
refused() {
    expected=$1
    shift
    "$cli" "$@" >/dev/null 2>"$work/refused.err"
    rc=$?
    [ "$rc" -eq 2 ] || fail "$*: exit $rc"
    grep -qF -- "$expected" "$work/refused.err" || fail "$*: $(cat "$work/refused.err")"
}
refused "must be one of 9600, 19200" info --port SIM --baud 0
refused "must be one of 9600, 19200" capture --port SIM --setup "$setup" --out "$work/x.tra" --baud 0
refused "from -1 to 1000000, not 4294967297" capture --port SIM --setup "$setup" --out "$work/x.tra" \
    --timeout 4294967297
refused "not 2147483647" capture --port SIM --setup "$setup" --out "$work/x.tra" --sim-buffer-k 2147483647
refused "the models are Osprey, Merlin" info --port SIM --model Nope
refused "not 4294967296" list "$work/x.tra" --from 4294967296
refused "0 PCI, 1 PCI-X on the Osprey" list "$work/x.tra" --bus 999
[ ! -e "$work/x.tra" ] || fail "a refused capture wrote its file"

# A pipe named like a trace is refused at once instead of blocking the open.
mkfifo "$work/pipe.tra"
timeout 10 "$cli" list "$work/pipe.tra" >/dev/null 2>"$work/pipe.err"
rc=$?
[ "$rc" -eq 1 ] || fail "list of a pipe: exit $rc"
grep -qF "Error opening file $work/pipe.tra." "$work/pipe.err" || fail "pipe: $(cat "$work/pipe.err")"

# A port another program holds (the same advisory lock the program takes) is named as in use.
start_sim
flock -n "$port" sleep 30 &
holder=$!
sleep 0.3
timeout 60 "$cli" info --port "$port" >/dev/null 2>"$work/busy.err"
rc=$?
kill "$holder" 2>/dev/null
stop_sim
[ "$rc" -eq 1 ] || fail "busy port: exit $rc"
grep -qF "on $port: the port is in use by another program." "$work/busy.err" || fail "busy: $(cat "$work/busy.err")"

[ "$failures" -eq 0 ]
