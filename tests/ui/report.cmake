# wg_report against what wagora shows, over files its operations wrote.
wagora_test(report_ui_test ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/report_agrees_test.cpp
  LIBS wg_report_lib wagora_app wg_tui)
