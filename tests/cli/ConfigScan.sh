#!/bin/sh
# quillon-cli scan and compliance on the simulated board, as a user runs them.
# Usage: ConfigScan.sh QUILLON_CLI QUILLON_SIM FIXTURES WORK_FOLDER
set -eu
cli=$1
sim=$2
fixtures=$3
work=$4
mkdir -p "$work"

# The bus of lspci -x output lists as lspci -nn listed the same headers with the same database.
"$cli" scan --port SIM --devices "$fixtures/bus-lspci-x.txt" --pci-ids "$fixtures/pci.ids" >"$work/scan.txt"
diff -u "$fixtures/bus-lspci-nn.txt" "$work/scan.txt"

# -v decodes the registers; --json gives one object per device.
"$cli" scan --port SIM --devices "$fixtures/bus-lspci-x.txt" --pci-ids "$fixtures/pci.ids" -v >"$work/scan-v.txt"
grep -q '^	Command 0107: I/O Enabled, Memory Enabled, Master Enabled, SERR# Enable$' "$work/scan-v.txt"
grep -q '^	Status 0290: Capabilities List, Fast Back-Back, DEVSEL Timing Medium$' "$work/scan-v.txt"
"$cli" scan --port SIM --devices "$fixtures/bus-lspci-x.txt" --pci-ids "$fixtures/pci.ids" --json >"$work/scan.json"
[ "$(grep -c '"location"' "$work/scan.json")" -eq "$(wc -l <"$fixtures/bus-lspci-nn.txt")" ]
grep -q '"location": "00:1e.0", "classCode": "060401", "className": "PCI bridge"' "$work/scan.json"

# Without the database the IDs are still listed, and the user is told why the names are missing.
"$cli" scan --port SIM --pci-ids "$work/none.ids" >"$work/scan-bare.txt" 2>"$work/scan-bare.err"
grep -q 'PCI ID database .*none.ids not found' "$work/scan-bare.err"
grep -q '^00:03.0 Class \[0200\]: Device \[1317:0985\] (rev 11)$' "$work/scan-bare.txt"

# A damaged devices file is refused with the line at fault.
printf '00:00.0 x\n00: 86 80\n' >"$work/bad-devices.txt"
if "$cli" scan --port SIM --devices "$work/bad-devices.txt" 2>"$work/bad.err"; then exit 1; fi
grep -q 'line 2' "$work/bad.err"

# Compliance: a well-formed device passes every test and the results are saved; the device with the
# planted fault fails the test that catches it, and the command says so with its exit code.
"$cli" compliance --port SIM --device 00:03.0 --out "$work/good.cpl" >"$work/good.txt"
grep -q '^20 tests: 0 failed$' "$work/good.txt"
grep -q '^Instruction: Make sure' "$work/good.txt"
grep -q '^"Result","DC2","Passed",0,' "$work/good.cpl"
if "$cli" compliance --port SIM --device 00:07.0 >"$work/bad.txt"; then exit 1; fi
grep -q '^CS2\. .*Failed(1) $' "$work/bad.txt"
[ "$(grep -c 'Failed(' "$work/bad.txt")" -eq 1 ]
"$cli" compliance --port SIM --device 00:07.0 --tests HF1,BA1 >"$work/some.txt"
grep -q '^2 tests: 0 failed$' "$work/some.txt"
if "$cli" compliance --port SIM --tests XX9 2>"$work/unknown.err"; then exit 1; fi
grep -q 'the checklist has no test XX9' "$work/unknown.err"

# quillon-sim serves the same bus on a pseudo-terminal; a damaged devices file is refused.
"$sim" --devices "$fixtures/bus-lspci-x.txt" >"$work/sim.out" 2>/dev/null &
simpid=$!
trap 'kill "$simpid" 2>/dev/null || true' EXIT
for _ in $(seq 600); do [ -s "$work/sim.out" ] && break; sleep 0.05; done
"$cli" scan --port "$(head -n 1 "$work/sim.out")" --pci-ids "$fixtures/pci.ids" >"$work/pty-scan.txt"
kill "$simpid"
diff -u "$fixtures/bus-lspci-nn.txt" "$work/pty-scan.txt"
if "$sim" --devices "$work/bad-devices.txt" 2>"$work/sim-bad.err"; then exit 1; fi
grep -q 'line 2' "$work/sim-bad.err"
