# The tmux session helper that every e2e test links, and the program it runs in the pane.
add_executable(pane_runner ${CMAKE_CURRENT_LIST_DIR}/pane_runner.cpp)
add_library(wg_tmux_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/tmux_harness.cpp)
target_compile_definitions(wg_tmux_harness PRIVATE PANE_RUNNER="$<TARGET_FILE:pane_runner>")
add_dependencies(wg_tmux_harness pane_runner)
# A wagora station played through that helper, for the e2e tests of the program's screens.
if(TARGET wagora)
  add_library(wg_wagora_station STATIC ${CMAKE_CURRENT_LIST_DIR}/wagora_station.cpp)
  target_link_libraries(wg_wagora_station PUBLIC wg_tmux_harness)
endif()
