# The accounts' record layouts, rules and names file, and the login-time bet and category files.
wagora_test(accounts_unit_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/accounts_rules_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/accounts_names_file_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/accounts_bet_file_test.cpp
  LIBS wagora_app)
