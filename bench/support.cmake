# What the benchmarks share: the bench data directory written by the program's own operations,
# the table of budgets, stations on the memory backend with every key timed, programs run and
# timed, and the Google Benchmark runner that keeps the figures. make_bench_data writes the data
# for the scripts.
set(B ${CMAKE_CURRENT_LIST_DIR})
add_library(wg_bench STATIC ${B}/bench_data.cpp ${B}/bench_table.cpp ${B}/key_timer.cpp
                            ${B}/bench_station.cpp ${B}/booking.cpp ${B}/booking_run.cpp
                            ${B}/child_time.cpp ${B}/figures.cpp)
target_link_libraries(wg_bench PUBLIC wagora_app wg_tui benchmark::benchmark)
add_executable(make_bench_data ${B}/make_bench_data.cpp)
target_link_libraries(make_bench_data PRIVATE wg_bench)
