# A GlusterFS volume of one brick mounted twice, as two machines would mount it, for the cluster
# test and benchmark: glusterd runs in a network namespace of its own, whose loopback carries the
# brick's address (gluster refuses 127.0.0.1 for a brick), so no packet leaves the namespace. Sourced by bash scripts:
#
#   cluster_up DIR      starts glusterd, creates the volume, mounts it at DIR/a and DIR/b
#   cluster_down        unmounts, stops the brick and glusterd by their PIDs, removes the namespace
#
# Everything lives under DIR (glusterd's state, the brick, the logs); cluster_down may run at any
# point of cluster_up, and more than once.

# The volume options that make a read under a lock see what the last holder wrote (the
# README's "Several machines" gives the same): no client-side cache or delayed write, and the
# O_DIRECT opens of the stations honoured all the way to the brick.
CLUSTER_VOLUME_OPTIONS=(
  performance.write-behind off
  performance.quick-read off
  performance.open-behind off
  performance.stat-prefetch off
  performance.io-cache off
  performance.read-ahead off
  performance.readdir-ahead off
  performance.strict-o-direct on
  network.remote-dio enable
)
CLUSTER_MOUNT_OPTIONS=attribute-timeout=0,entry-timeout=0,negative-timeout=0

cluster_ns=wagora-cluster-$$
cluster_address=192.0.2.1  # TEST-NET-1: never routed, and only on the namespace's own interface
cluster_volume=wagora
cluster_dir=
cluster_glusterd_pid=

# The gluster command line, talking to our glusterd only.
cluster_cli() {
  timeout 60 gluster --mode=script --glusterd-sock="$cluster_dir/run/glusterd.socket" \
    --log-file="$cluster_dir/log/cli.log" "$@"
}

cluster_up() {
  cluster_dir=$1
  mkdir -p "$cluster_dir"/{state,run,log,brick,a,b}
  [ -e /dev/fuse ] || modprobe fuse 2>/dev/null
  [ -e /dev/fuse ] || { echo "cluster: /dev/fuse is missing (no FUSE in this kernel)"; return 1; }
  ip netns add "$cluster_ns" || return 1
  ip -n "$cluster_ns" link set lo up &&
    ip -n "$cluster_ns" addr add "$cluster_address/32" dev lo || return 1
  cat > "$cluster_dir/glusterd.vol" <<EOF
volume management
    type mgmt/glusterd
    option working-directory $cluster_dir/state
    option run-directory $cluster_dir/run
    option glusterd-sockfile $cluster_dir/run/glusterd.socket
    option transport-type socket
    option transport.socket.listen-port 24007
    option ping-timeout 0
    option event-threads 1
    option max-port 60999
end-volume
EOF
  nsenter --net="/run/netns/$cluster_ns" glusterd -N -f "$cluster_dir/glusterd.vol" \
    --log-file="$cluster_dir/log/glusterd.log" &
  cluster_glusterd_pid=$!
  local tries=0
  until cluster_cli volume list >/dev/null 2>&1; do
    (( ++tries > 100 )) && { echo "cluster: glusterd did not answer"; return 1; }
    kill -0 "$cluster_glusterd_pid" 2>/dev/null || { echo "cluster: glusterd ended"; return 1; }
    sleep 0.1
  done
  cluster_cli volume create "$cluster_volume" "$cluster_address:$cluster_dir/brick" force \
    >/dev/null || return 1
  local i
  for (( i = 0; i < ${#CLUSTER_VOLUME_OPTIONS[@]}; i += 2 )); do
    cluster_cli volume set "$cluster_volume" "${CLUSTER_VOLUME_OPTIONS[i]}" \
      "${CLUSTER_VOLUME_OPTIONS[i + 1]}" >/dev/null || return 1
  done
  cluster_cli volume start "$cluster_volume" >/dev/null || return 1
  # The client's process joins the namespace to reach the brick; the mount is in this one.
  local m
  for m in a b; do
    nsenter --net="/run/netns/$cluster_ns" mount -t glusterfs \
      -o "$CLUSTER_MOUNT_OPTIONS,log-file=$cluster_dir/log/mount-$m.log" \
      "$cluster_address:/$cluster_volume" "$cluster_dir/$m" || return 1
  done
}

cluster_down() {
  [ -n "$cluster_dir" ] || return 0
  local m pid pidfile
  for m in a b; do
    if mountpoint -q "$cluster_dir/$m"; then
      umount "$cluster_dir/$m" 2>/dev/null || umount -l "$cluster_dir/$m"
    fi
  done
  # The brick's process, then glusterd, each by the PID it was started with.
  for pidfile in $(find "$cluster_dir/run" -name '*.pid' 2>/dev/null); do
    pid=$(cat "$pidfile" 2>/dev/null)
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  if [ -n "$cluster_glusterd_pid" ]; then
    kill "$cluster_glusterd_pid" 2>/dev/null
    wait "$cluster_glusterd_pid" 2>/dev/null
    cluster_glusterd_pid=
  fi
  # Whatever else still runs in the namespace was started by this script.
  if ip netns list | grep -qw "$cluster_ns"; then
    for pid in $(ip netns pids "$cluster_ns" 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
    ip netns del "$cluster_ns"
  fi
  cluster_dir=
}
