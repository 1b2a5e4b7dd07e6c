# The Wagers window, headless.
wagora_test(wagers_window_ui_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/wagers_window_test.cpp
  LIBS wagora_app wg_tui)
