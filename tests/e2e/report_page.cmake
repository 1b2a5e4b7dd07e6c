# wg_report's page rendered by headless Chromium.
if(TARGET wg_report)
  wagora_test(report_page_e2e_test e2e MAY_SKIP
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/report_page_e2e_test.cpp LIBS wg_bets)
  add_dependencies(report_page_e2e_test wg_report)
endif()
