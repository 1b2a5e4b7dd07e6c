wagora_test(platform_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shared_file_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/journal_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/system_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/clock_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/printf_text_test.cpp
  LIBS wg_platform)
