# Sourced by the benchmark scripts that run the real wagora in a terminal: a private tmux server
# with one detached session of 80x25, as the end-to-end tests run it.
#   start_wagora BUILD_DIR DATA_DIR   starts it (the server ends with the script)
#   screen                            the pane's text now
#   wait_for TEXT [SECONDS]           until the pane shows TEXT (default 10 s); fails otherwise
#   keys KEY...                       tmux send-keys to the pane
#   log_in NAME PASSWORD              from the login dialog to the main screen
#   wagora_pid                        the process id of wagora in the pane
tmx() { tmux -L "wg-bench-$$" -f /dev/null "$@"; }
trap 'tmx kill-server 2>/dev/null' EXIT

start_wagora() {
  local bin
  bin=$(cd "$1" && pwd)/wagora
  [ -x "$bin" ] || { echo "$bin not built"; return 1; }
  tmx new-session -d -s bench -x 80 -y 25 \
    env WAGORA="$2" TERM=tmux-256color LANG=C.UTF-8 ESCDELAY=25 "$bin" || return 1
  tmx set-option -t bench remain-on-exit on >/dev/null
}

screen() { tmx capture-pane -p -t bench 2>/dev/null; }
keys() { tmx send-keys -t bench "$@"; }

wait_for() {
  local tenths=$(( ${2:-10} * 10 ))
  for _ in $(seq "$tenths"); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "\"$1\" did not show:"; screen; return 1
}

log_in() {
  wait_for "Log In" || return 1
  keys "$1" Enter
  wait_for "password" || return 1
  keys "$2" Enter
  wait_for "Alt-X Exit" && wait_for "SYSTEM INFO"
}

wagora_pid() { tmx display-message -p -t bench '#{pane_pid}'; }
