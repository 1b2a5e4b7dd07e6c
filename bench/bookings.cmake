# Eight stations booking wagers at once on one category, against one alone; wg_check afterwards.
add_executable(bench_bookings ${CMAKE_CURRENT_LIST_DIR}/bench_bookings.cpp)
target_link_libraries(bench_bookings PRIVATE wg_bench)
target_compile_definitions(bench_bookings PRIVATE WG_CHECK="$<TARGET_FILE:wg_check>")
add_dependencies(bench_bookings wg_check)
