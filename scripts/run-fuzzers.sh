#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each for a short fixed time.
# Usage: scripts/run-fuzzers.sh [seconds per fuzzer, default 30]
# Fails when a fuzzer finds a crash, a sanitizer report or a leak; the input that caused it is kept in
# build/fuzz/artifacts/<fuzzer>/.
set -euo pipefail

seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "usage: $0 [seconds]" >&2
    exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLON_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target quillon_fuzzers

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

failed=()
ran=0
for fuzzer in "$build"/fuzz/*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    name="$(basename "$fuzzer")"
    corpus="$build/corpus/$name"
    artifacts="$build/artifacts/$name"
    mkdir -p "$corpus" "$artifacts"

    args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/")
    [ -f "$root/fuzz/$name.dict" ] && args+=(-dict="$root/fuzz/$name.dict")
    dirs=("$corpus")
    [ -d "$root/fuzz/corpus/$name" ] && dirs+=("$root/fuzz/corpus/$name")

    echo "== $name for ${seconds}s"
    ran=$((ran + 1))
    log="$build/$name.log"
    if ! "$fuzzer" "${args[@]}" "${dirs[@]}" >"$log" 2>&1; then
        tail -n 60 "$log"
        failed+=("$name")
        continue
    fi
    # A sanitizer that only reported and went on still counts as a failure.
    if grep -qE "runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer" "$log"; then
        grep -E -A 20 "runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer" "$log" | head -n 60
        failed+=("$name")
        continue
    fi
    grep -E "^(stat::number_of_executed_units|Done)" "$log" || true
done

if [ "$ran" -eq 0 ]; then
    echo "no fuzzers were built in $build/fuzz" >&2
    exit 1
fi
if [ "${#failed[@]}" -gt 0 ]; then
    echo "fuzzers that failed: ${failed[*]}" >&2
    exit 1
fi
echo "all $ran fuzzers ran ${seconds}s without a finding"
