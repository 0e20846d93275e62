#!/bin/sh
# quillon-cli anomaly and backplane against quillon-sim on a pseudo-terminal: planted violations of
# checks 1 and 9 with only check 9 enabled report check 9 and never check 1; clean traffic with the
# violation checks enabled reports nothing; the backplane with two shorts and an open line reports
# exactly those and "Ok" for every other signal; wrong names and options are refused with a message.
# Usage: ChecksOverPty.sh QUILLON_CLI QUILLON_SIM WORK_FOLDER
set -u
cli=$1
sim=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
simpid=
start_sim() {
    rm -f "$work/sim.out"
    "$sim" "$@" >"$work/sim.out" 2>"$work/sim.err" &
    simpid=$!
    for _ in $(seq 600); do [ -s "$work/sim.out" ] && break; sleep 0.05; done
    port=$(head -n 1 "$work/sim.out")
}
stop_sim() {
    kill "$simpid" 2>/dev/null
    wait "$simpid" 2>/dev/null
}

# Planted 1 and 9, only 9 enabled.
start_sim --violations 1,9 --violation-rate 4
timeout 60 "$cli" anomaly --port "$port" --checks 9 --seconds 3 >"$work/planted.out" 2>"$work/planted.err"
rc=$?
stop_sim
[ "$rc" -eq 1 ] || fail "planted: exit $rc ($(cat "$work/planted.err"))"
grep -qx "9 - IRDY asserted during turnaround cycle" "$work/planted.out" || fail "planted: no check 9"
grep -q "^1 - " "$work/planted.out" && fail "planted: check 1 was reported while disabled"
[ "$(grep -cv '^9 - ' "$work/planted.out")" -eq 0 ] || fail "planted: other lines: $(cat "$work/planted.out")"

# Clean traffic: every protocol and timing check enabled, nothing found.
checks=$(seq -s, 1 111)
start_sim
timeout 60 "$cli" anomaly --port "$port" --checks "$checks" --seconds 3 >"$work/clean.out" 2>"$work/clean.err"
rc=$?
stop_sim
[ "$rc" -eq 0 ] || fail "clean: exit $rc: $(cat "$work/clean.out" "$work/clean.err")"
[ -s "$work/clean.out" ] && fail "clean: reported $(cat "$work/clean.out")"

# The backplane of all signals with two shorts and an open line.
start_sim --shorts FRAME=TRDY,AD0=AD1 --open REQ64
timeout 120 "$cli" backplane --port "$port" --all >"$work/backplane.out" 2>"$work/backplane.err"
rc=$?
stop_sim
[ "$rc" -eq 1 ] || fail "backplane: exit $rc ($(cat "$work/backplane.err"))"
cat >"$work/faults.expected" <<'LINES'
AD[0]
    AD[1] SHORTED
AD[1]
    AD[0] SHORTED
FRAME
    TRDY SHORTED
TRDY
    FRAME SHORTED
REQ64
    Cannot drive signal
LINES
# Each signal's name followed by its verdicts; keep the names whose verdict is not "Ok".
awk '/^    /{ if ($0 != "    Ok") { if (name != "") print name; name = ""; print } next } { name = $0 }' \
    "$work/backplane.out" >"$work/faults.found"
cmp -s "$work/faults.expected" "$work/faults.found" || fail "backplane: faults $(cat "$work/faults.found")"
[ "$(grep -c '^    Ok$' "$work/backplane.out")" -eq 87 ] || fail "backplane: not 87 Ok lines"

# Refused before anything runs: a name the board's list has not, a check it cannot plant.
"$sim" --shorts FRAME=TRDX >/dev/null 2>"$work/name.err" && fail "sim took an unknown signal"
grep -qF 'no signal "TRDX"' "$work/name.err" || fail "sim: $(cat "$work/name.err")"
"$sim" --model Harrier --open REQ64 >/dev/null 2>"$work/vme.err" && fail "sim took a PCI name on a VME board"
"$sim" --violations 70 >/dev/null 2>"$work/plant.err" && fail "sim planted check 70"
grep -qF "check 70" "$work/plant.err" || fail "sim: $(cat "$work/plant.err")"
"$cli" backplane --port SIM --signals FRAME,NOPE >/dev/null 2>"$work/cli.err"
[ $? -eq 2 ] || fail "cli took an unknown signal"
grep -qF 'no signal "NOPE"' "$work/cli.err" || fail "cli: $(cat "$work/cli.err")"
"$cli" anomaly --port SIM --checks 1,200 --seconds 1 >/dev/null 2>&1
[ $? -eq 2 ] || fail "cli took check 200"


# The board goes away during a long detection: the run ends at once with the read's message and fails.
start_sim --log-functions
"$cli" anomaly --port "$port" --all --seconds 600 >"$work/gone.out" 2>"$work/gone.err" &
pid=$!
# Until the detection has started on the board (function 18), and a few result reads after it.
for _ in $(seq 600); do grep -q 'function 18 ' "$work/sim.err" && break; sleep 0.05; done
sleep 0.5
stop_sim
status=0
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "board gone: the detection did not end"
fi
wait "$pid" || status=$?
[ "$status" -ne 0 ] || fail "board gone: exit 0"
grep -q 'Error reading anomaly results data from analyzer.' "$work/gone.err" ||
    fail "board gone: $(cat "$work/gone.err")"

[ "$failures" -eq 0 ]
