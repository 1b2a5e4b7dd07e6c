# The bet browser passing over every bet of a 30,000-bet file, against reading the file whole.
add_executable(bench_scan ${CMAKE_CURRENT_LIST_DIR}/bench_scan.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/budget_reporter.cpp)
target_link_libraries(bench_scan PRIVATE wagora_app wg_tui benchmark::benchmark)
