wagora_test(app_views_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/info_panel_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/read_me_test.cpp
  LIBS wagora_app wg_tui)
