# The bet file's records, chains and wager slots, with stations working at once.
wagora_test(bets_unit_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bets_chain_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/bets_wager_slots_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/bets_two_stations_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/bets_categories_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/bets_abandon_test.cpp
  LIBS wagora_app)
