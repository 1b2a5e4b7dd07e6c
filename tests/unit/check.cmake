# wg_check: the invariants over crafted data directories, and the program itself.
wagora_test(check_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/check_program_test.cpp
  LIBS wg_check_lib)
# The program tests run the wg_check of this build.
if(TARGET wg_check)
  add_dependencies(check_test wg_check)
endif()
wagora_test(check_written_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_written_test.cpp
  LIBS wg_check_lib wagora_app)
