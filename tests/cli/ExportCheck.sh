#!/bin/sh
# quillon-cli export as a lab script runs it: the CSV of each demo trace equals quillon-cli list of it
# cell for cell (read back with Python's csv module), the VCD loads in a third-party reader (GTKWave's
# vcd2fst and fst2vcd, installed by scripts/install-deps.sh), and an export to an unwritable place fails
# without touching what is there.
# Usage: ExportCheck.sh QUILLON_CLI DATA_FOLDER WORK_FOLDER
set -eu
cli=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

for trace in Trigger1 Trigger2; do
    "$cli" export "$data/$trace.tra" --csv "$work/$trace.csv" --vcd "$work/$trace.vcd"
    "$cli" list "$data/$trace.tra" >"$work/$trace.txt"
    python3 - "$work/$trace.csv" "$work/$trace.txt" <<'PY'
import csv, sys
with open(sys.argv[1], newline="") as f:
    exported = list(csv.reader(f))
with open(sys.argv[2], newline="") as f:
    listed = [line.rstrip("\n").split("\t") for line in f]
assert exported == listed, "the CSV differs from the listing"
assert len(exported) > 100
PY
    # The range given, and the dump's header.
    "$cli" export "$data/$trace.tra" --csv "$work/$trace-range.csv" --from -2 --to 2
    [ "$(wc -l <"$work/$trace-range.csv")" -eq 6 ]
    grep -q '^\$timescale 1ns \$end' "$work/$trace.vcd"
    grep -q "board Osprey, bus PCI, trace $trace.tra" "$work/$trace.vcd"
done

# GTKWave's converters read the dump; the round trip keeps every variable.
for tool in vcd2fst fst2vcd; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh (package gtkwave)" >&2; exit 1; }
done
vcd2fst "$work/Trigger1.vcd" "$work/Trigger1.fst" >/dev/null
fst2vcd "$work/Trigger1.fst" >"$work/round.vcd"
# The reader's names, widths and values at every time equal those written.
python3 - "$work/Trigger1.vcd" "$work/round.vcd" <<'PY'
import sys
def read(path):
    words = open(path).read().split()
    variables, changes, i, now = [], {}, 0, 0
    while i < len(words) and words[i] != "$enddefinitions":
        if words[i] == "$var":
            end = words.index("$end", i)
            kind, width, code, name = words[i + 1], words[i + 2], words[i + 3], " ".join(words[i + 4:end])
            variables.append((code, name, width if kind != "string" else "string"))
            i = end
        i += 1
    codes = {code: name for code, name, _ in variables}
    pending = None  # a vector or string value: the next word is its identifier code
    for word in words[i + 2:]:
        if pending is not None:
            changes.setdefault(codes[word], {})[now] = pending
            pending = None
        elif word.startswith("#"):
            now = int(word[1:])
        elif word.startswith("$"):
            continue
        elif word[0] in "bs":
            pending = word[1:].lstrip("0") or "0" if word[0] == "b" else word[1:]
        else:
            changes.setdefault(codes[word[1:]], {})[now] = word[0]
    return [(n, w) for _, n, w in variables], changes
ours, theirs = read(sys.argv[1]), read(sys.argv[2])
assert [n for n, _ in ours[0]] == [n for n, _ in theirs[0]], "names"
assert [w for _, w in ours[0] if w != "string"] == [w for _, w in theirs[0] if w != "string"], "widths"
for name, values in ours[1].items():
    assert theirs[1].get(name) == values, name
PY

# Codes for readers without strings; power zoom needs a file with power zoom records.
"$cli" export "$data/Trigger1.tra" --vcd "$work/codes.vcd" --decoded codes
if grep -q '^\$var string' "$work/codes.vcd"; then exit 1; fi

# Unwritable places: a missing folder, and a target in a read-only folder that keeps its file.
if "$cli" export "$data/Trigger1.tra" --csv "$work/missing/out.csv" 2>"$work/err.txt"; then exit 1; fi
grep -q "Error creating file $work/missing/out.csv." "$work/err.txt"
mkdir "$work/locked"
echo old >"$work/locked/out.vcd"
chmod 555 "$work/locked"
if [ "$(id -u)" -ne 0 ]; then
    if "$cli" export "$data/Trigger1.tra" --vcd "$work/locked/out.vcd" 2>/dev/null; then exit 1; fi
    [ "$(cat "$work/locked/out.vcd")" = old ]
    [ "$(ls -A "$work/locked")" = out.vcd ]
fi
chmod 755 "$work/locked"

# Options refused.
if "$cli" export "$data/Trigger1.tra" 2>/dev/null; then exit 1; fi
if "$cli" export "$data/Trigger1.tra" --vcd "$work/x.vcd" --decoded nonsense 2>/dev/null; then exit 1; fi
echo ok
