#!/bin/sh
# quillon-cli perf against the simulated board, in-process (the port SIM) and over a pseudo-terminal
# (quillon-sim): Bus Busy of a utilization run reads the board's load within a few points, at 20% and
# at 70%, in both output forms; an interrupted run sends the stop and ends cleanly; bad options are
# refused.
# Usage: PerfRuns.sh QUILLON_CLI QUILLON_SIM WORK_FOLDER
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

# near OUTPUT_FILE FIELD_SEPARATOR LOAD: every reading after the first has Bus Busy (column 2) within 5
# of LOAD.
near() {
    awk -F "$2" -v load="$3" 'NR > 2 { d = $2 - load; if (d < -5 || d > 5) bad = 1; n++ }
        END { exit (bad || n < 3) }' "$1"
}

for load in 20 70; do
    out="$work/sim-$load.csv"
    timeout 60 "$cli" perf --port SIM --kind utilization --interval 20 --count 6 --load "$load" --csv >"$out" \
        2>"$work/sim-$load.err" || fail "in-process $load: exit $?: $(cat "$work/sim-$load.err")"
    head -n 1 "$out" | grep -qF 'Reading,"A Bus Busy : All","B Bus Idle : All",' || fail "csv header: $(head -n 1 "$out")"
    [ "$(wc -l <"$out")" -eq 7 ] || fail "in-process $load: $(wc -l <"$out") lines"
    near "$out" , "$load" || fail "in-process $load: $(cat "$out")"
done

start_sim() {
    rm -f "$work/sim.out"
    "$sim" "$@" >"$work/sim.out" 2>/dev/null &
    simpid=$!
    for _ in $(seq 600); do [ -s "$work/sim.out" ] && break; sleep 0.05; done
    port=$(head -n 1 "$work/sim.out")
}
stop_sim() {
    kill "$simpid" 2>/dev/null
    wait "$simpid" 2>/dev/null
}

for load in 20 70; do
    start_sim --load "$load"
    out="$work/pty-$load.txt"
    timeout 60 "$cli" perf --port "$port" --kind utilization --interval 40 --count 5 >"$out" \
        2>"$work/pty-$load.err" || fail "pty $load: exit $?: $(cat "$work/pty-$load.err")"
    stop_sim
    head -n 1 "$out" | grep -q '^READING	A Bus Busy : All	' || fail "tab header: $(head -n 1 "$out")"
    near "$out" '	' "$load" || fail "pty $load: $(cat "$out")"
done

# Interrupted: the readings so far, then the stop, and a clean exit.
"$cli" perf --port SIM --kind statistics --interval 10 >"$work/int.txt" 2>"$work/int.err" &
pid=$!
for _ in $(seq 200); do [ "$(wc -l <"$work/int.txt")" -ge 4 ] && break; sleep 0.05; done
kill -INT "$pid"
wait "$pid" || fail "interrupted: exit $?: $(cat "$work/int.err")"
[ "$(wc -l <"$work/int.txt")" -ge 4 ] || fail "interrupted: $(cat "$work/int.txt")"
head -n 1 "$work/int.txt" | grep -q 'A Cycle : Mem Rd' || fail "statistics header: $(head -n 1 "$work/int.txt")"

# A setup file gives the items: A counts configuration cycles only, B none, C every cycle.
printf '// Performance Setup\nVersion=1.00\nChartType=Bar\nGrid=No\nItem0=1\nCycle0=7\nItem2=1\nCycle2=0\n' \
    >"$work/cfg.psu"
timeout 60 "$cli" perf --port SIM --kind utilization --setup "$work/cfg.psu" --interval 20 --count 4 --load 50 \
    >"$work/cfg.txt" 2>"$work/cfg.err" || fail "setup run: exit $?: $(cat "$work/cfg.err")"
head -n 1 "$work/cfg.txt" | grep -q '^READING	A Bus Busy : Cfg	C Bus Busy : All$' || fail "setup header: $(head -n 1 "$work/cfg.txt")"
awk -F '	' 'NR > 2 { if (!($2 > 0 && $2 < $3 && $3 > 40)) bad = 1 } END { exit bad }' "$work/cfg.txt" ||
    fail "setup run: $(cat "$work/cfg.txt")"

# Options refused before anything is sent.
if "$cli" perf --port SIM --kind speed 2>"$work/bad.err"; then fail "an unknown kind was taken"; fi
grep -q 'kind is one of' "$work/bad.err" || fail "bad kind: $(cat "$work/bad.err")"
if "$cli" perf --port SIM --kind latency --interval 7 2>"$work/bad.err"; then fail "interval 7 was taken"; fi
if "$cli" perf --port SIM --kind latency --setup "$work/none.psu" --count 1 2>"$work/bad.err"; then
    fail "a missing setup was taken"
fi
grep -q 'Error loading performance setup' "$work/bad.err" || fail "missing setup: $(cat "$work/bad.err")"

# The board goes away during an unbounded run: the run ends with the read's message, once, and fails.
start_sim
"$cli" perf --port "$port" --kind utilization --interval 20 >"$work/gone.txt" 2>"$work/gone.err" &
pid=$!
for _ in $(seq 200); do [ "$(wc -l <"$work/gone.txt")" -ge 3 ] && break; sleep 0.05; done
stop_sim
status=0
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "board gone: the run did not end"
fi
wait "$pid" || status=$?
[ "$status" -ne 0 ] || fail "board gone: exit 0"
[ "$(grep -c 'Error reading performance data from analyzer.' "$work/gone.err")" -eq 1 ] ||
    fail "board gone: $(cat "$work/gone.err")"

[ "$failures" -eq 0 ]
