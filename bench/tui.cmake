# Keystroke to screen: keys in a dialog, the menus and System Configuration, on the memory
# backend; reported against the budget of 1 ms a key.
add_executable(bench_keys ${CMAKE_CURRENT_LIST_DIR}/bench_keys.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/budget_reporter.cpp)
target_link_libraries(bench_keys PRIVATE wagora_app wg_tui benchmark::benchmark)
