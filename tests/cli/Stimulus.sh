#!/bin/sh
# quillon-cli stimulus on the simulated board: the program of DriveAd.stm runs through its levels to
# STOP; a program stopped by the time limit and a file of another type exit non-zero.
# Usage: Stimulus.sh QUILLON_CLI PROGRAM.stm OTHER.tsp WORK_FOLDER
set -eu
cli=$1
program=$2
other=$3
work=$4
mkdir -p "$work"
"$cli" stimulus --port SIM --file "$program" --timeout 30 --sim-speed 200 >"$work/stimulus.txt"
cat "$work/stimulus.txt"
[ "$(head -n 1 "$work/stimulus.txt")" = "running" ]
grep -qx 'SL3' "$work/stimulus.txt"
[ "$(tail -n 1 "$work/stimulus.txt")" = "STOP" ]
# At 20 clocks a second the program cannot reach STOP within a second.
if "$cli" stimulus --port SIM --file "$program" --timeout 1 --sim-speed 20 >"$work/limit.txt"; then
    exit 1
else
    [ $? -eq 3 ]
fi
grep -q 'time limit reached' "$work/limit.txt"
if "$cli" stimulus --port SIM --file "$other" 2>"$work/error.txt"; then
    exit 1
fi
grep -q "Error: File type of 'Stimulus File' not found." "$work/error.txt"
