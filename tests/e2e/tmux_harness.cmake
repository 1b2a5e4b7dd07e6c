# The tmux session helper that every e2e test links, and the program it runs in the pane.
add_executable(pane_runner ${CMAKE_CURRENT_LIST_DIR}/pane_runner.cpp)
add_library(wg_tmux_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/tmux_harness.cpp)
target_compile_definitions(wg_tmux_harness PRIVATE PANE_RUNNER="$<TARGET_FILE:pane_runner>")
add_dependencies(wg_tmux_harness pane_runner)
