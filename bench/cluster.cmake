# Eight stations booking on two GlusterFS mounts against eight on the local disk: make
# bench-cluster (bench/cluster.sh) runs it; not a bench_* program, since make bench has no volume.
add_executable(cluster_bookings ${CMAKE_CURRENT_LIST_DIR}/cluster_bookings.cpp)
target_link_libraries(cluster_bookings PRIVATE wg_bench)
target_compile_definitions(cluster_bookings PRIVATE WG_CHECK="$<TARGET_FILE:wg_check>")
add_dependencies(cluster_bookings wg_check)
