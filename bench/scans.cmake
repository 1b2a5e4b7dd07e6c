# The 30,000-bet file read by wg_check and by the bet browser's scans, against cat.
add_executable(bench_scans ${CMAKE_CURRENT_LIST_DIR}/bench_scans.cpp)
target_link_libraries(bench_scans PRIVATE wg_bench)
target_compile_definitions(bench_scans PRIVATE WG_CHECK="$<TARGET_FILE:wg_check>")
add_dependencies(bench_scans wg_check)
