#!/bin/sh
# quillon-cli compare and dryrun on the demo traces: equal traces exit 0, one changed data value is found
# as that change and exits 1 (as text and as JSON); the doorbell setup triggers where the capture did,
# and a setup whose event never occurs reports that it never triggers.
# Usage: CompareAndDryRun.sh QUILLON_CLI DATA_FOLDER WORK_FOLDER
set -eu
cli=$1
data=$2
work=$3
mkdir -p "$work"

"$cli" compare "$data/Trigger1.tra" "$data/Trigger2.tra" >"$work/equal.txt"
grep -q '^0 differences$' "$work/equal.txt"

# Sample 3 is the doorbell write's data phase: its lowest data byte changes from 47 to 48.
sed 's/^3,47,/3,48,/' "$data/Trigger2.tra" >"$work/changed.tra"
if "$cli" compare "$data/Trigger2.tra" "$work/changed.tra" >"$work/changed.txt"; then
    echo "a changed trace compared equal"
    exit 1
fi
cat "$work/changed.txt"
grep -q '^1 difference$' "$work/changed.txt"
grep -q '^~ A [0-9]* sample 0, B [0-9]* sample 0: data$' "$work/changed.txt"
status=0
"$cli" compare "$data/Trigger2.tra" "$work/changed.tra" --json >"$work/changed.json" || status=$?
[ "$status" -eq 1 ]
grep -q '"equal":false' "$work/changed.json"
grep -q '"kind":"changed","fields":\["data"\]' "$work/changed.json"

# A file that is not a trace: the reader's message, exit 2.
status=0
"$cli" compare "$data/Trigger2.tra" "$data/DoorbellWrite.tsp" 2>"$work/error.txt" || status=$?
[ "$status" -eq 2 ]
grep -q "Error: File type of 'Trace Data File' not found." "$work/error.txt"

"$cli" dryrun --setup "$data/DoorbellWrite.tsp" "$data/Trigger2.tra" >"$work/dryrun.txt"
cat "$work/dryrun.txt"
grep -q '^trigger at sample 0$' "$work/dryrun.txt"
grep -q '^L1 entered at sample -487 (1 time)$' "$work/dryrun.txt"

# The same setup looking for a write to another address never fires: AD[12] must now be 0.
awk 'BEGIN { n = 0 } /"Signal","AD\[12\]"/ { n = NR } { if (n && NR == n + 1) sub(/^"Data",1,/, "\"Data\",0,"); print }' \
    "$data/DoorbellWrite.tsp" >"$work/never.tsp"
status=0
"$cli" dryrun --setup "$work/never.tsp" "$data/Trigger2.tra" >"$work/never.txt" || status=$?
cat "$work/never.txt"
[ "$status" -eq 1 ]
grep -q '^never triggers$' "$work/never.txt"
