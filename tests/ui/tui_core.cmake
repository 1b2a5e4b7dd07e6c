wagora_test(tui_core_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tui_views_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tui_windows_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tui_menu_test.cpp
  LIBS wg_tui)
