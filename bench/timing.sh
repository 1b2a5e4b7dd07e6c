# Shared by the benchmark scripts that time a program of the build against a plain command:
# sourced, not run.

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
