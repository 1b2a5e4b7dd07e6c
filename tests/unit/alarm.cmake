wagora_test(date_stamp_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/date_stamp_test.cpp
  LIBS wg_common)
wagora_test(notices_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/notices_test.cpp
  LIBS wg_notices)
wagora_test(alarm_test unit MAY_SKIP
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/alarm_test.cpp
  LIBS wg_alarm_lib)
# The binary tests run the wg_alarm of this build.
if(TARGET wg_alarm)
  add_dependencies(alarm_test wg_alarm)
endif()
