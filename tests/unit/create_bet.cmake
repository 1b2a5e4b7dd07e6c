# The rules of the Create a Bet dialogs.
wagora_test(create_bet_unit_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bet_terms_test.cpp
  LIBS wagora_app)
