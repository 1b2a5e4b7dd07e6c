# Opening a read-me of 400,000 lines: the key's time and the memory the viewer adds.
add_executable(bench_readme ${CMAKE_CURRENT_LIST_DIR}/bench_readme.cpp)
target_link_libraries(bench_readme PRIVATE wg_bench)
