# The application window and System Configuration, run headless on the memory backend.
wagora_test(app_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/app_window_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/config_dialog_test.cpp
  LIBS wagora_app wg_tui)
