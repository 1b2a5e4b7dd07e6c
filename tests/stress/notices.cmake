wagora_test(notices_stress_test stress
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/notices_stress_test.cpp
  LIBS wg_notices)
# It runs the wg_alarm of this build.
if(TARGET wg_alarm)
  add_dependencies(notices_stress_test wg_alarm)
endif()
