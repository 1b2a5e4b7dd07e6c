# Keystroke to screen: a session through every dialog on the memory backend, key by key.
add_executable(bench_keys ${CMAKE_CURRENT_LIST_DIR}/bench_keys.cpp)
target_link_libraries(bench_keys PRIVATE wg_bench)
