wagora_test(common_unit_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/amounts_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/scramble_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/setup_record_test.cpp
  LIBS wagora_app)
