# The categories' dialogs driven headless through the application.
wagora_test(bets_ui_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/bets_categories_test.cpp
  LIBS wagora_app wg_tui)
