#!/usr/bin/env bash
# Idle cost of wagora at its main screen, run in a detached tmux session of 80x25:
#   CPU      utime+stime from /proc/<pid>/stat (and the finer run time of /proc/<pid>/schedstat)
#   output   bytes the process hands to write() (/proc/<pid>/io wchar) per second, i.e. per
#            clock tick: at the main screen nothing but the clock is written
#   memory   VmRSS from /proc/<pid>/status
# Budgets: under 0.1 % of a core, under 64 bytes per tick, under 8 MiB, about one wake-up a second.
# Usage: idle.bench.sh BUILD_DIR [SECONDS]
set -u
build=${1:-build/release}
seconds=${2:-10}
bin="$build/wagora"
[ -x "$bin" ] || { echo "idle: $bin not built"; exit 1; }
bin=$(cd "$(dirname "$bin")" && pwd)/wagora

server="wg-idle-$$"
data=$(mktemp -d)
tmx() { tmux -L "$server" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null
  rm -rf "$data"
}
trap cleanup EXIT

screen() { tmx capture-pane -p -t idle 2>/dev/null; }
# Waits up to 10 s for text on the screen.
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "idle: \"$1\" did not show"; screen; return 1
}

tmx new-session -d -s idle -x 80 -y 25 \
  env WAGORA="$data" TERM=tmux-256color LANG=C.UTF-8 ESCDELAY=25 "$bin" || exit 1
tmx set-option -t idle remain-on-exit on >/dev/null

# A fresh data directory asks for a first account; open one to reach the main screen.
for _ in $(seq 100); do
  s=$(screen)
  if grep -qF "Log In" <<<"$s"; then
    tmx send-keys -t idle "Bench" Enter
    wait_for "Shall we open an account" || exit 1
    tmx send-keys -t idle Enter
    wait_for "Please enter a password" || exit 1
    tmx send-keys -t idle "pw" Enter
    wait_for "RE-ENTER TO CONFIRM" || exit 1
    tmx send-keys -t idle "pw" Enter
    break
  fi
  grep -qF "Alt-X Exit" <<<"$s" && break
  sleep 0.1
done
wait_for "SYSTEM INFO" || wait_for "Alt-X Exit" || exit 1
sleep 2  # let the first full paint and any start-up work pass

pid=$(tmx display-message -p -t idle '#{pane_pid}')
[ -r "/proc/$pid/stat" ] || { echo "idle: no process $pid"; exit 1; }

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
run_ns() { awk '{print $1}' "/proc/$pid/schedstat" 2>/dev/null || echo 0; }
wchar() { awk '/^wchar:/ {print $2}' "/proc/$pid/io"; }

hz=$(getconf CLK_TCK)
t0=$(date +%s%N); c0=$(cpu_ticks); r0=$(run_ns)
# One tick's output is written within a millisecond, so the largest rise between samples a
# tenth of a second apart is the largest tick.
prev=$(wchar); first=$prev; max_tick=0
for _ in $(seq $((seconds * 10))); do
  sleep 0.1
  now=$(wchar)
  (( now - prev > max_tick )) && max_tick=$((now - prev))
  prev=$now
done
t1=$(date +%s%N); c1=$(cpu_ticks); r1=$(run_ns)
rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")

# Wake-ups: the waits that return, counted apart from the CPU figures since tracing costs time.
polls=-1
if command -v strace >/dev/null; then
  trace=$(mktemp)
  timeout 5 strace -q -e trace=poll,ppoll,select,pselect6,epoll_wait -o "$trace" -p "$pid" 2>/dev/null
  polls=$(grep -c -E '^(poll|ppoll|select|pselect6|epoll_wait)\(' "$trace")
  rm -f "$trace"
fi

tmx send-keys -t idle M-x
elapsed_ns=$((t1 - t0))
awk -v c="$((c1 - c0))" -v hz="$hz" -v r="$((r1 - r0))" -v e="$elapsed_ns" \
    -v b="$((prev - first))" -v m="$max_tick" \
    -v rss="$rss" -v polls="$polls" 'BEGIN {
  stat_pct = 100 * (c / hz) / (e / 1e9)
  run_pct = 100 * r / e
  printf "idle cpu (utime+stime)   %.3f %% of a core (%d ticks of 1/%d s in %.1f s)\n", stat_pct, c, hz, e / 1e9
  printf "idle cpu (schedstat)     %.4f %% of a core\n", run_pct
  if (polls >= 0) printf "wake-ups                 %.1f per second (waits that returned, 5 s)\n", polls / 5
  printf "bytes per clock tick     %.1f on average, %d at most\n", b / (e / 1e9), m
  printf "resident memory          %.1f MiB\n", rss / 1024
  cpu = (r > 0) ? run_pct : stat_pct
  ok = cpu < 0.1 && m < 64 && rss < 8192 && (polls < 0 || polls / 5 <= 1.5)
  print ok ? "idle: within budget" : "idle: OVER BUDGET (0.1 % cpu, 64 bytes per tick, 8 MiB, about one wake-up a second)"
  exit !ok
}'
