wagora_test(cp437_test unit MAY_SKIP SOURCES ${CMAKE_CURRENT_LIST_DIR}/cp437_test.cpp LIBS wg_platform)
