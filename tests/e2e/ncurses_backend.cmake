add_executable(backend_probe ${CMAKE_CURRENT_LIST_DIR}/backend_probe.cpp)
target_link_libraries(backend_probe PRIVATE wg_tui_ncurses)

wagora_test(ncurses_backend_test e2e MAY_SKIP
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ncurses_backend_test.cpp LIBS wg_tmux_harness)
target_compile_definitions(ncurses_backend_test PRIVATE
  BACKEND_PROBE="$<TARGET_FILE:backend_probe>")
add_dependencies(ncurses_backend_test backend_probe)
