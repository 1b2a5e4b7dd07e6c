# Accounts in a real terminal (tmux): opening, logging in again, Players and Change password.
if(TARGET wagora)
  wagora_test(accounts_e2e_test e2e MAY_SKIP
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/accounts_e2e_test.cpp LIBS wg_wagora_station wagora_app)
  add_dependencies(accounts_e2e_test wagora)
endif()
