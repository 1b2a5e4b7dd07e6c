# wg_check: the invariants over crafted data directories, and the program itself.
wagora_test(check_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_test.cpp
  LIBS wg_check_lib)
wagora_test(check_written_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_written_test.cpp
  LIBS wg_check_lib wagora_app)
