#!/usr/bin/env bash
# make bench-cluster: cluster_bookings on two mounts of a GlusterFS volume set up for it
# (tests/cluster/gluster.sh), over the bench data; the volume is torn down at the end whatever
# happens. Usage: cluster.sh [BUILD_DIR]
set -u
build=$(cd "${1:-build/release}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/cluster/gluster.sh"

work=$(mktemp -d "$build/bench-cluster.XXXXXX")
finish() {
  trap '' PIPE
  cluster_down
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

export WG_BENCH_TABLE="$work/table" WG_BENCH_DATA="$work/data"
echo "== make_bench_data"
"$build/bench/make_bench_data" "$WG_BENCH_DATA" || exit 1
echo "== GlusterFS volume"
cluster_up "$work/cluster" || { tail -n 20 "$work/cluster/log/glusterd.log"; exit 1; }
echo "== cluster_bookings"
WG_BENCH_CLUSTER_A=$work/cluster/a WG_BENCH_CLUSTER_B=$work/cluster/b "$build/bench/cluster_bookings"
