# Several processes opening accounts in one names file at once.
wagora_test(accounts_stress_test stress
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/accounts_opening_stress_test.cpp
  LIBS wagora_app)
