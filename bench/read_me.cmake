# Opening a read-me of 400,000 lines: reported against the budget of 0.5 s, with the heap the
# viewer keeps set against the file's size.
add_executable(bench_read_me ${CMAKE_CURRENT_LIST_DIR}/bench_read_me.cpp)
target_link_libraries(bench_read_me PRIVATE wg_bench)
