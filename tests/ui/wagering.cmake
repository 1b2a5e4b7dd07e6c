# The bet display and the bet browser, headless, on sound and on damaged bets.
wagora_test(wagering_ui_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/bet_display_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/bet_browser_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/damaged_bets_test.cpp
  LIBS wagora_app wg_tui)
