#!/bin/sh
# quillon-cli capture on the simulated board, then quillon-cli list of the file it saved: the trigger
# sample of the doorbell setup must list as the memory write's address phase.
# Usage: CaptureAndList.sh QUILLON_CLI SETUP.tsp WORK_FOLDER
set -eu
cli=$1
setup=$2
work=$3
mkdir -p "$work"
out="$work/cli-capture.tra"
rm -f "$out"
"$cli" capture --port SIM --setup "$setup" --out "$out" --timeout 30 --sim-buffer-k 1 --sim-speed 4000
"$cli" list "$out" --from -1 --to 1 >"$work/cli-listing.txt"
cat "$work/cli-listing.txt"
[ "$(wc -l <"$work/cli-listing.txt")" -eq 4 ]
head -n 1 "$work/cli-listing.txt" | grep -q '^SAMPLE	COMMAND	'
grep -q '^0	Mem Wr	00000000 80001000	' "$work/cli-listing.txt"
# A file that fails its checks gives the reader's message and a non-zero exit.
if "$cli" list "$setup" 2>"$work/cli-error.txt"; then
    exit 1
fi
grep -q "Error: File type of 'Trace Data File' not found." "$work/cli-error.txt"
