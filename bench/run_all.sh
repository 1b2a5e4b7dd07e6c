#!/usr/bin/env bash
# Runs every benchmark over one bench data directory (make_bench_data): the Google Benchmark
# executables bench_* of the release build and the scripts bench/*.bench.sh (each given the
# build directory), in the order of the table. Each adds its rows to one table (bench_table.h), printed at the end: the
# figure of this run, its budget, and what was measured side by side with it.
# Usage: run_all.sh [BUILD_DIR]
set -u
build=${1:-build/release}
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$build" && pwd)
started=$(date +%s)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

work=$(mktemp -d "$build/bench-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
export WG_BENCH_TABLE="$work/table"
export WG_BENCH_DATA="$work/data"
: > "$WG_BENCH_TABLE"

status=0
echo "== make_bench_data"
if ! "$build/bench/make_bench_data" "$WG_BENCH_DATA"; then
  echo "make_bench_data failed: nothing measured"
  exit 1
fi
# The table follows this order; benchmarks not named here come after, in name order.
order=(idle.bench.sh bench_keys bench_read_me bench_scans bench_bookings bench_writer_wait
       alarm.bench.sh memory.bench.sh)
all=()
for name in "${order[@]}" $(cd "$build/bench" && ls bench_* 2>/dev/null) \
            $(cd "$here" && ls ./*.bench.sh | sed 's|^\./||'); do
  [[ " ${all[*]} " == *" $name "* ]] || all+=("$name")
done
for name in "${all[@]}"; do
  if [[ $name == *.bench.sh ]]; then
    [ -e "$here/$name" ] || continue
    echo "== $name"
    bash "$here/$name" "$build" || status=1
  else
    [ -x "$build/bench/$name" ] || continue
    echo "== $name"
    "$build/bench/$name" || status=1
  fi
done

echo
echo "== Budgets: $(nproc) cores, load average $load_before before and" \
     "$(cut -d' ' -f1-3 /proc/loadavg) after, $(( $(date +%s) - started )) s"
awk -F'\t' '
  { for (i = 1; i <= 5; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
  END {
    split("Measure|This run|Budget|Side by side|", head, "|")
    for (i = 1; i <= 5; ++i) if (length(head[i]) > w[i]) w[i] = length(head[i])
    fmt = "%-" w[1] "s  %-" w[2] "s  %-" w[3] "s  %-" w[4] "s  %s\n"
    printf fmt, head[1], head[2], head[3], head[4], head[5]
    for (r = 1; r <= NR; ++r) printf fmt, cell[r, 1], cell[r, 2], cell[r, 3], cell[r, 4], cell[r, 5]
  }' "$WG_BENCH_TABLE"
if grep -qP '\t(OVER|FAILED)$' "$WG_BENCH_TABLE"; then
  status=1
  echo "Some budgets are not met."
fi
exit $status
