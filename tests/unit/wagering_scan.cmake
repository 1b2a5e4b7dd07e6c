# The bet browser's filters and visibility rules.
wagora_test(scan_rules_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scan_rules_test.cpp
  LIBS wagora_app)
