# The accounts' dialogs driven headless through the application.
wagora_test(accounts_ui_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/accounts_login_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/accounts_password_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/accounts_players_test.cpp
  LIBS wagora_app wg_tui)
