# A writer's wait for the write lock beside scans, wg_check and wg_report, and bookings beside a
# wg_alarm whose output nobody reads.
add_executable(bench_writer_wait ${CMAKE_CURRENT_LIST_DIR}/bench_writer_wait.cpp)
target_link_libraries(bench_writer_wait PRIVATE wg_bench)
target_compile_definitions(bench_writer_wait PRIVATE WG_CHECK="$<TARGET_FILE:wg_check>"
                                                     WG_REPORT="$<TARGET_FILE:wg_report>"
                                                     WG_ALARM="$<TARGET_FILE:wg_alarm>")
add_dependencies(bench_writer_wait wg_check wg_report wg_alarm)
