#!/usr/bin/env bash
# Resident memory of wagora after browsing 1,000 bets, in a detached tmux session of 80x25 over
# the bench data directory: Viewer opens Bets / All in Browse and presses Enter (Next) until the
# browser says "No more bets in this category."; VmRSS (and the high-water mark VmHWM) of
# /proc/<pid>/status then, against VmRSS at the main screen before. Budget: under 8 MiB.
# Usage: memory.bench.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/timing.sh"
source "$here/tmux.sh"
build=${1:-build/release}

data=$(mktemp -d)
trap 'tmx kill-server 2>/dev/null; rm -rf "$data"' EXIT
cp -r "${WG_BENCH_DATA:?run through run_all.sh, which makes the bench data}/." "$data"

measure="resident memory after browsing 1,000 bets"
failed() { table_row "$measure" - "< 8 MiB" - FAILED; exit 1; }
status_kib() { awk -v field="$1:" '$1 == field {print $2}' "/proc/$pid/status"; }

start_wagora "$build" "$data" || failed
log_in Viewer bench || failed
pid=$(wagora_pid)
sleep 1
at_main=$(status_kib VmRSS)

keys F2
wait_for "Select Category" || failed
keys Down Enter
wait_for "Display a Bet" || failed
# The first bet is on screen; each Enter shows the next, and the last one the end message.
keys -N 1000 Enter
wait_for "No more bets in this category." 120 || failed
rss=$(status_kib VmRSS)
peak=$(status_kib VmHWM)
keys Enter
keys M-x

echo "at the main screen: $at_main KiB; after 1,000 bets: $rss KiB (high-water mark $peak KiB)"
verdict=OVER
(( rss < 8192 && peak < 8192 )) && verdict=ok
table_row "$measure" "$(awk -v k="$rss" -v p="$peak" 'BEGIN { printf "%.1f MiB (peak %.1f)", k / 1024, p / 1024 }')" \
  "< 8 MiB" "$(awk -v k="$at_main" 'BEGIN { printf "at the main screen %.1f MiB", k / 1024 }')" "$verdict"
[ "$verdict" = ok ]
