#!/usr/bin/env bash
# make fuzz: each libFuzzer target for a while over its kept corpus. Inputs that reach code the
# corpus did not are merged back into it, so the corpus stays small; the executions are counted.
# Usage: run_all.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"

total=0
for target_and_length in record_decoders:344 chain_walks:4128 check_reader:4096; do
    target=${target_and_length%%:*}
    max_len=${target_and_length##*:}
    corpus=$here/corpus/$target
    found=$(mktemp -d)
    log=$(mktemp)
    if ! "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$found" "$corpus" \
        2>"$log"; then
        tail -60 "$log"
        echo "$target: a failing input is kept in $artifacts" >&2
        exit 1
    fi
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    before=$(ls "$corpus" | wc -l)
    # Kept are the inputs that reach new edges; hit counts alone would keep thousands.
    "$build/tests/fuzz/${target}_fuzz" -merge=1 -use_counters=0 -max_len="$max_len" \
        "$corpus" "$found" 2>/dev/null
    after=$(ls "$corpus" | wc -l)
    echo "$target: $runs executions in ${seconds}s, corpus $before -> $after inputs" \
        "($(du -sh "$corpus" | cut -f1))"
    total=$((total + runs))
    rm -rf "$found" "$log"
done
echo "fuzzing: $total executions"
