#!/bin/sh
# quillon-cli master and target against one pseudo-terminal board (quillon-sim), as a user scripts them:
# a 4 KB target fill, a master write whose data come from the target memory, a read back of that
# memory card range into a data file, a verify, a read where nothing answers, and a damaged master file.
# quillon-sim --region puts two more regions on its bus, one of them never ready.
# Usage: ExerciserRuns.sh QUILLON_CLI QUILLON_SIM WORK_FOLDER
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
"$sim" --region 0xC0000000,0x100,stall --region 0xC0001000,0x100 >"$work/sim.out" 2>/dev/null &
simpid=$!
trap 'kill $simpid 2>/dev/null' EXIT
for _ in $(seq 600); do [ -s "$work/sim.out" ] && break; sleep 0.05; done
port=$(head -n 1 "$work/sim.out")

header='"FileType","Master File"\r\n"Version","1.0"\r\n'
master() { # NAME COMMAND DATATYPE START END
    printf "$header"'"AddressStart","%s"\r\n"AddressEnd","%s"\r\n"AddressSize","32 bit"\r\n"DataSize","32 bit"\r\n"DataType","%s"\r\n"Command","%s"\r\n"Repeat","1"\r\n' \
        "$4" "$5" "$3" "$2" >"$work/$1.mst"
}
printf '"FileType","Target File"\r\n"Version","1.0"\r\n"AddressSize","8 MB"\r\n"AddressStart","0000000000000000"\r\n"AddressEnd","0000000000000fff"\r\n"DataType","Value"\r\n' >"$work/fill.tgt"

"$cli" target --port "$port" --file "$work/fill.tgt" --fill 0xA5C3 >"$work/fill.out" 2>&1 || fail "target fill: $(cat "$work/fill.out")"
grep -q '^17 transfers$' "$work/fill.out" || fail "target fill: $(cat "$work/fill.out")"

master write Write Target 0000000090000000 0000000090000fff
"$cli" master --port "$port" --file "$work/write.mst" >"$work/write.out" 2>&1 || fail "master write: $(cat "$work/write.out")"
[ "$(grep -c ' Pass$' "$work/write.out")" -eq 128 ] || fail "master write: $(cat "$work/write.out")"

master read Read Value 0000000090000000 0000000090000fff
"$cli" master --port "$port" --file "$work/read.mst" --out "$work/read.dat" >"$work/read.out" 2>&1 || fail "master read: $(cat "$work/read.out")"
[ "$(wc -l <"$work/read.dat")" -eq 128 ] || fail "read.dat has $(wc -l <"$work/read.dat") lines"
head -n 1 "$work/read.dat" | grep -q '^c3 a5 00 00 00 00 00 00 c3 a5 ' || fail "read.dat: $(head -n 1 "$work/read.dat")"

"$cli" target --port "$port" --file "$work/fill.tgt" --read-to "$work/target.dat" >"$work/back.out" 2>&1 || fail "target read: $(cat "$work/back.out")"
[ "$(tr -d ' \n' <"$work/target.dat")" = "$(tr -d ' \n' <"$work/read.dat")" ] || fail "target and bus memory differ"

master verify Verify File 0000000090000000 0000000090000fff
sed -i "s|\"Command\"|\"DataFilename\",\"$work/read.dat\"\r\n\"Command\"|" "$work/verify.mst"
"$cli" master --port "$port" --file "$work/verify.mst" >"$work/verify.out" 2>&1 || fail "verify: $(cat "$work/verify.out")"

master empty Read Value 0000000070000000 0000000070000003
if "$cli" master --port "$port" --file "$work/empty.mst" >"$work/empty.out" 2>&1; then fail "empty read passed"; fi
grep -q 'No Device Select, Fail$' "$work/empty.out" || fail "empty read: $(cat "$work/empty.out")"

# Regions the user put on the bus: one that never gets ready, one that keeps what is written.
master stall Write Value 00000000c0000000 00000000c0000003
if "$cli" master --port "$port" --file "$work/stall.mst" >"$work/stall.out" 2>&1; then fail "stalled write passed"; fi
grep -q 'No Target Ack, Fail$' "$work/stall.out" || fail "stalled write: $(cat "$work/stall.out")"
master keep Verify Value 00000000c0001000 00000000c00010ff
"$cli" master --port "$port" --file "$work/keep.mst" >"$work/keep.out" 2>&1 || fail "verify of a region: $(cat "$work/keep.out")"

printf '"FileType","Master File"\r\n"Version","9.9"\r\n"Command","Write"\r\n' >"$work/bad.mst"
if "$cli" master --port "$port" --file "$work/bad.mst" >"$work/bad.out" 2>&1; then fail "bad file ran"; fi
grep -q "Invalid master file version of '9.9'." "$work/bad.out" || fail "bad file: $(cat "$work/bad.out")"
grep -q 'transfers' "$work/bad.out" && fail "bad file: a run started"

exit $failures
