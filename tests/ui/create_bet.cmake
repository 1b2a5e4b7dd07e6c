# Create a Bet headless, through the application and in the browser's edit mode.
wagora_test(create_bet_ui_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/create_bet_test.cpp
  LIBS wagora_app wg_tui)
