# Shared by the benchmark scripts: programs of the build, scratch directories, timing, and the
# rows of the table of budgets.
# Sourced, not run.

# program_of BUILD_DIR NAME: the absolute path of the built program NAME, or a message and a
# failed status when it is not built.
program_of() {
  [ -x "$1/$2" ] || { echo "$2: $1/$2 not built"; return 1; }
  echo "$(cd "$1" && pwd)/$2"
}
# A scratch directory in the build directory, removed when the script ends.
scratch_in() {
  work=$(mktemp -d "$(cd "$1" && pwd)/bench.XXXXXX")
  trap 'rm -rf "$work"' EXIT
}
# The clock in microseconds; the smallest of its arguments.
ms() { echo "${EPOCHREALTIME/./}"; }
best() { printf '%s\n' "$@" | sort -n | head -1; }
# ratio A B: "x A/B" with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "x %.2f", a / (b > 0 ? b : 1) }'; }
# table_row MEASURE FIGURE BUDGET SIDE_BY_SIDE VERDICT (ok, OVER, FAILED or -): a row of the table
# `make bench` prints at its end (see bench_table.h), printed at once as well.
table_row() {
  echo "table: $1: $2 (budget $3; $4) $5"
  [ -n "${WG_BENCH_TABLE:-}" ] && printf '%s\t%s\t%s\t%s\t%s\n' "$@" >> "$WG_BENCH_TABLE"
  return 0
}
