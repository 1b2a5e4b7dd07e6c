# wagora itself in a real terminal (tmux).
if(TARGET wagora)
  wagora_test(app_window_e2e_test e2e MAY_SKIP
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_window_test.cpp LIBS wg_wagora_station)
  add_dependencies(app_window_e2e_test wagora)
endif()
