#!/usr/bin/env bash
# Start-up of the main window against the simulated board: milliseconds from process start to the
# first paint of the main window and to the end of the connect sequence (which runs behind the windows,
# and pauses only after a change of the board's rate), beside the baseline of starting the same binary
# for --version.
#
#   bench/StartupBench.sh [path/to/quillon] [runs] [FILE.tra]
#
# With a trace file, also the time from start to its window painted (the file opened at start).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
quillon="${1:-$here/../build/release/quillon}"
runs="${2:-5}"
file="${3:-}"
[ -x "$quillon" ] || { echo "no program at $quillon (build it first: make build)" >&2; exit 1; }

settings="$(mktemp -d)"
trap 'rm -rf "$settings"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

paint=() connected=() opened=() baseline=()
for ((i = 0; i < runs; ++i)); do
    start=$(date +%s%N)
    "$quillon" --version >/dev/null
    baseline+=("$(( ($(date +%s%N) - start) / 1000000 ))")

    out="$(XDG_CONFIG_HOME="$settings" QUILLON_STARTUP_TIMES=exit \
        xvfb-run -a -s "-screen 0 1920x1080x24" "$quillon" -startupbench --port SIM ${file:+"$file"} 2>&1)"
    paint+=("$(awk '/^first-paint-ms/ { print $2 }' <<<"$out")")
    connected+=("$(awk '/^connected-ms/ { print $2 }' <<<"$out")")
    opened+=("$(awk '/^opened-ms/ { print $2 }' <<<"$out")")
done

p=$(printf '%s\n' "${paint[@]}" | median)
c=$(printf '%s\n' "${connected[@]}" | median)
b=$(printf '%s\n' "${baseline[@]}" | median)
echo "runs:                                   $runs"
echo "baseline, process start to --version:   ${b} ms"
echo "start to first painted main window:     ${p} ms  (median; all: ${paint[*]})"
echo "start to end of the connect sequence:   ${c} ms  (median; all: ${connected[*]})"
if [ -n "$file" ]; then
    o=$(printf '%s\n' "${opened[@]}" | median)
    echo "start to the trace window painted:      ${o} ms  (median; all: ${opened[*]}; $file)"
fi
awk -v p="$p" -v b="$b" 'BEGIN { if (b > 0) printf "first paint / baseline:                 %.1f\n", p / b }'
