# The cluster test: stations on two GlusterFS mounts of one volume. Not a CTest test: `make
# test-cluster` (tests/cluster/run.sh) sets up the volume and runs it.
add_executable(cluster_test ${CMAKE_CURRENT_LIST_DIR}/cluster_test.cpp)
target_link_libraries(cluster_test PRIVATE wagora_app wagora_test_main)
add_dependencies(cluster_test wg_station wg_check)
