# wg_report's statement under the protected install.
wagora_test(report_password_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/report_password_test.cpp
  LIBS wg_report_lib)
