# Wagering and settlement in a real terminal (tmux): two stations, every kind of bet, the
# referee's settlement, then wg_alarm and wg_check on the data directory.
if(TARGET wagora AND TARGET wg_alarm AND TARGET wg_check)
  wagora_test(wagering_e2e_test e2e MAY_SKIP
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/wagering_e2e_test.cpp LIBS wg_wagora_station wagora_app)
  add_dependencies(wagering_e2e_test wagora wg_alarm wg_check)
endif()
