#!/usr/bin/env bash
# make test-cluster: the cluster test (cluster_test) on two mounts of a GlusterFS volume set up
# here (gluster.sh), torn down at the end whatever happens.
# Usage: run.sh [BUILD_DIR]
set -u
build=$(cd "${1:-build/debug}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gluster.sh"

work=$(mktemp -d /tmp/wagora-cluster.XXXXXX)
finish() {
  trap '' PIPE  # a reader of the output gone (an interrupted pipeline) must not stop the teardown
  cluster_down
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

echo "== GlusterFS volume, mounted at $work/a and $work/b"
if ! cluster_up "$work"; then
  echo "The cluster could not be set up; glusterd's log ends:"
  tail -n 20 "$work/log/glusterd.log" 2>/dev/null
  exit 1
fi
WAGORA_BIN_DIR=$build WAGORA_CLUSTER_A=$work/a WAGORA_CLUSTER_B=$work/b \
  "$build/tests/cluster_test" "${@:2}"
