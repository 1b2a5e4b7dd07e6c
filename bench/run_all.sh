#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark executables bench_* of the release build, then
# every script bench/*.bench.sh (each given the build directory).
set -u
build=${1:-build/release}
here=$(cd "$(dirname "$0")" && pwd)
status=0
for exe in "$build"/bench/bench_*; do
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  "$exe" || status=1
done
for script in "$here"/*.bench.sh; do
  [ -e "$script" ] || continue
  echo "== $(basename "$script")"
  bash "$script" "$build" || status=1
done
exit $status
