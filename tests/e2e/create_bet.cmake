# Creating bets in a real terminal (tmux): a category, the four kinds, invitations, the files.
if(TARGET wagora)
  wagora_test(create_bet_e2e_test e2e MAY_SKIP
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/create_bet_e2e_test.cpp LIBS wg_wagora_station wagora_app)
  add_dependencies(create_bet_e2e_test wagora)
endif()
