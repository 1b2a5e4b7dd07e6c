#!/usr/bin/env bash
# Idle cost of wagora in a detached tmux session of 80x25 over the bench data directory, logged
# in as Viewer: at the main screen, then with Display a Bet open (the first bet of Browse, shown
# by the bet browser, which holds its lock meanwhile). For each, over SECONDS (default 20):
#   CPU       the run time of /proc/<pid>/schedstat (utime+stime of /proc/<pid>/stat where
#             schedstat is missing)
#   wake-ups  the waits that return, counted by strace for 5 s after the CPU figures
#   system calls a tick   every system call of those 5 s (strace -f), by the waits: each wait
#             ends one tick's work (the restart_syscall of strace's attaching is not counted)
#   bytes     written to the terminal per clock tick: the largest rise of /proc/<pid>/io wchar
#             between samples a tenth of a second apart (a tick is written within a millisecond)
#   memory    VmRSS of /proc/<pid>/status
# Budgets: under 0.1 % of a core, about one wake-up a second, at most 3 system calls and under
# 64 bytes a tick, under 8 MiB.
# Usage: idle.bench.sh BUILD_DIR [SECONDS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/timing.sh"
source "$here/tmux.sh"
build=${1:-build/release}
seconds=${2:-20}

data=$(mktemp -d)
trap 'tmx kill-server 2>/dev/null; rm -rf "$data"' EXIT
cp -r "${WG_BENCH_DATA:?run through run_all.sh, which makes the bench data}/." "$data"

fail_all() {
  for what in CPU wake-ups "system calls a tick" "bytes per clock tick" "resident memory"; do
    table_row "idle, $1: $what" - - - FAILED
  done
  exit 1
}

# measure PLACE: the five figures of the idle wagora, as table rows.
measure() {
  local pid hz t0 t1 c0 c1 r0 r1 prev now max_tick polls=-1 calls=-1 rss
  pid=$(wagora_pid)
  [ -r "/proc/$pid/stat" ] || { echo "idle: no process $pid"; fail_all "$1"; }
  sleep 2  # the first full paint and any start-up work pass
  cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  run_ns() { awk '{print $1}' "/proc/$pid/schedstat" 2>/dev/null || echo 0; }
  wchar() { awk '/^wchar:/ {print $2}' "/proc/$pid/io"; }
  hz=$(getconf CLK_TCK)
  t0=$(date +%s%N); c0=$(cpu_ticks); r0=$(run_ns)
  prev=$(wchar); max_tick=0
  for _ in $(seq $((seconds * 10))); do
    sleep 0.1
    now=$(wchar)
    (( now - prev > max_tick )) && max_tick=$((now - prev))
    prev=$now
  done
  t1=$(date +%s%N); c1=$(cpu_ticks); r1=$(run_ns)
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  if command -v strace >/dev/null; then
    local trace
    trace=$(mktemp)
    timeout 5 strace -q -f -o "$trace" -p "$pid" 2>/dev/null
    polls=$(grep -c -E '^[0-9]+ +(poll|ppoll|select|pselect6|epoll_wait)\(' "$trace")
    calls=$(grep -E '^[0-9]+ +[a-z0-9_]+\(' "$trace" | grep -c -v -E '^[0-9]+ +restart_syscall\(')
    rm -f "$trace"
  fi
  local rows
  rows=$(awk -v c="$((c1 - c0))" -v hz="$hz" -v r="$((r1 - r0))" -v e="$((t1 - t0))" \
      -v m="$max_tick" -v rss="$rss" -v polls="$polls" -v calls="$calls" -v place="$1" 'BEGIN {
    cpu = (r > 0) ? 100 * r / e : 100 * (c / hz) / (e / 1e9)
    printf "idle, %s: CPU\t%.4f %% of a core\t< 0.1 %%\t-\t%s\n", place, cpu, cpu < 0.1 ? "ok" : "OVER"
    if (polls >= 0)
      printf "idle, %s: wake-ups\t%.1f a second\tabout 1\t-\t%s\n", place, polls / 5, polls / 5 <= 1.5 ? "ok" : "OVER"
    else
      printf "idle, %s: wake-ups\tnot counted (no strace)\tabout 1\t-\tFAILED\n", place
    if (polls > 0)
      printf "idle, %s: system calls a tick\t%.1f\tat most 3\t%d calls, %d waits\t%s\n", place,
        calls / polls, calls, polls, calls / polls <= 3 ? "ok" : "OVER"
    else
      printf "idle, %s: system calls a tick\tnot counted\tat most 3\t-\tFAILED\n", place
    printf "idle, %s: bytes per clock tick\t%d at most\t< 64\t-\t%s\n", place, m, m < 64 ? "ok" : "OVER"
    printf "idle, %s: resident memory\t%.1f MiB\t< 8 MiB\t-\t%s\n", place, rss / 1024, rss < 8192 ? "ok" : "OVER"
  }')
  local ok=0
  while IFS=$'\t' read -r -a row; do
    table_row "${row[@]}"
    [ "${row[4]}" = ok ] || ok=1
  done <<< "$rows"
  return $ok
}

status=0
start_wagora "$build" "$data" || fail_all "at the main screen"
log_in Viewer bench || fail_all "at the main screen"
measure "at the main screen" || status=1

keys F2
wait_for "Select Category" || fail_all "with Display a Bet open"
keys Down Enter
wait_for "Display a Bet" || fail_all "with Display a Bet open"
measure "with Display a Bet open" || status=1
keys Escape
keys M-x
exit $status
