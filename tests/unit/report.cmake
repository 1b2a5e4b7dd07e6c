# wg_report: its reports over game files in memory, and the program itself.
wagora_test(report_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/report_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/report_program_test.cpp
  LIBS wg_report_lib)
# The program tests run the wg_report of this build.
if(TARGET wg_report)
  add_dependencies(report_test wg_report)
endif()
