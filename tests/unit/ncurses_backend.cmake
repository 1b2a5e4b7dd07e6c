wagora_test(terminal_input_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_input_test.cpp LIBS wg_tui_ncurses)
