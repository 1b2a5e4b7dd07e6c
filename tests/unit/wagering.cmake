# The wagering rules (tally, wager area, wager step, settlement amounts, wager lines) and the
# wagering operations on the data files.
wagora_test(wagering_unit_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wagering_rules_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/wagering_files_test.cpp
  LIBS wagora_app)
