# Every kind of change, killed and refused at each of its writes, in stations of their own.
wagora_test(crash_points_test stress
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/crash_points_test.cpp
  LIBS wagora_app wg_alarm_lib wg_integrity)
